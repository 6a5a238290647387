// The Files menu's Open and Close commands and the build dialog: putting a
// card file (with its index and field definition files) or a foreign text
// file into a free slot, creating a new file when a name cannot be opened,
// and emptying a slot again.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "console/file_system.h"
#include "storage/card_files.h"
#include "storage/file_names.h"

namespace fylo::storage {

inline constexpr std::size_t kNameBufferSize = 64;
// Two slots or two programs writing one card file would each overwrite the
// other's records and index blocks, so an open source file is locked.
inline constexpr std::string_view kFileInUse = "File is already open in Fylo or another program!  ";

// The name being opened, as typed or chosen in the file list, and what the
// typed name ended with.
struct NameBuffer {
  std::string name;
  ExtensionKind kind = ExtensionKind::kNone;
};

// The index density (1-5) whose signature strings per record are d.
constexpr int index_density(int strings_per_record) {
  int density = 1;
  while (density < 5 && (1 << (density - 1)) < strings_per_record) ++density;
  return density;
}

// The extension kind of a typed, upper-cased name, looked for in its last
// path component: no "." is none, a final "." ended-with-a-dot, "DEF..." DEF.
ExtensionKind extension_kind(std::string_view name);

class FileCommands {
 public:
  FileCommands(CardFiles& files, console::FileSystem& fs) : files_(files), fs_(fs) {}

  NameBuffer& name_buffer() { return name_; }

  // Files Open with -1; the file list passes the free slot it chose, with the
  // name already in the name buffer. 27 when the user leaves, -1 on failure.
  int open_files(int a);
  // A free slot with the name in the name buffer, or 27.
  int ask_file_name(int a);
  // Opens the name buffer's file for reading and writing into slot f and
  // locks it. Returns 1, -1 when it cannot be opened, kLocked when another
  // program holds it (after saying so).
  int open_source_file(int f, bool lock = true);
  // mode 'O' opens, 'B' creates the index file of the name buffer's file.
  // 1 with the handle stored, else -1 (always -1 for a DEF name).
  int open_index_file(char mode, int f);
  // The type and delimiter questions: 11, 12, 13 or 27.
  int ask_foreign_format(int f);
  // The build dialog: at least 1 when a file was created; 27 when the user
  // stepped back to the name; else below 1.
  int build_file(int s);
  int create_source_file(int s);
  // The Close command; 6 (or -1) asks which file.
  void close_file(int f);

  static constexpr int kLocked = -2;

 private:
  // The index file's name: the base name and MAP; empty for a DEF name.
  std::string index_name() const;
  void load_definitions(int s);
  int build_form(int s, int template_file, int type);
  int field_name_screen(int s);

  CardFiles& files_;
  console::FileSystem& fs_;
  NameBuffer name_;
};

}  // namespace fylo::storage
