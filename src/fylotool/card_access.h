// A card file named on fylotool's command line, opened into a slot of an
// open-file table of its own, as Fylo would open it (its index and its DEF
// file with it). The name is a Linux path; as in Fylo, FYL is added when it
// has no extension and each part of it is found without regard to case.
//
// Writing commands hold the file's lock as Fylo does, so neither writes a
// file the other has open; reading commands take a shared lock, so that no
// writer starts while they read.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "console/file_system.h"
#include "storage/card_files.h"
#include "storage/file_names.h"

namespace fylo::tool {

inline constexpr int kCardSlot = 1;

enum class Access { kRead, kWrite };

class CardAccess {
 public:
  // argument: the path as given on the command line.
  explicit CardAccess(std::string_view argument);

  // As the user named it, for messages.
  const std::string& shown() const { return shown_; }
  const storage::NameBuffer& name() const { return name_; }
  const console::FileSystem& file_system() const { return fs_; }
  // The Linux path of a file of this card file: entry 0 FYL (the source as
  // named), 1 MAP, 2 DEF. Empty when the name cannot be resolved, or for the
  // index and DEF of a DEF file.
  std::string path_of(int entry) const;

  storage::CardFiles& files() { return *files_; }
  storage::FileSlot& slot() { return files_->slot(kCardSlot); }

  // Opens the card file; false after reporting why not (a missing file, a
  // directory, not a card file, in use by another program).
  bool open(Access access);
  // Whether the source file exists at all.
  bool exists() const;

 private:
  std::string shown_;
  console::FileSystem fs_;
  storage::NameBuffer name_;
  // The table holds the record buffer and the memory index: too large for
  // the stack of a command.
  std::unique_ptr<storage::CardFiles> files_;
};

}  // namespace fylo::tool
