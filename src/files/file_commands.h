// The Files menu's Open and Close commands and the build dialog: putting a
// card file (with its index and field definition files) or a foreign text
// file into a free slot, creating a new file when a name cannot be opened,
// and emptying a slot again.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "console/file_system.h"
#include "console/console.h"
#include "storage/card_files.h"
#include "storage/file_names.h"

namespace fylo::files {

inline constexpr std::size_t kNameBufferSize = 64;

class FileCommands {
 public:
  FileCommands(console::Console& con, storage::CardFiles& files, console::FileSystem& fs)
      : con_(con), files_(files), fs_(fs) {}

  console::Console& console() { return con_; }
  storage::CardFiles& files() { return files_; }
  const console::FileSystem& file_system() const { return fs_; }
  storage::NameBuffer& name_buffer() { return name_; }

  // Files Open with -1; the file list passes the free slot it chose, with the
  // name already in the name buffer. 27 when the user leaves, -1 on failure.
  int open_files(int a);
  // A free slot with the name in the name buffer, or 27.
  int ask_file_name(int a);
  // The type and delimiter questions: 11, 12, 13 or 27.
  int ask_foreign_format(int f);
  // The build dialog: at least 1 when a file was created; 27 when the user
  // stepped back to the name; else below 1.
  int build_file(int s);
  // The Close command; 6 (or -1) asks which file.
  void close_file(int f);

 private:
  int build_form(int s, int template_file, int type);
  int field_name_screen(int s);

  console::Console& con_;
  storage::CardFiles& files_;
  console::FileSystem& fs_;
  storage::NameBuffer name_;
};

}  // namespace fylo::files
