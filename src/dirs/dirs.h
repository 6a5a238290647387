// The directory utilities of the Files menu: Directory (change, make or
// remove a directory) and List (the files that match a pattern, paged, with
// a bar to open or erase the file under it).
#pragma once

#include <string>

#include "console/file_system.h"
#include "storage/card_files.h"
#include "storage/file_commands.h"

namespace fylo::dirs {

// The path of the last successful Change, as typed (at most 59 characters);
// empty until then. Both commands show it.
struct DirectoryState {
  std::string current_text;
};

// Files > Directory: one command carried out per call.
void directory_commands(console::Console& con, console::FileSystem& fs, DirectoryState& state);

// Files > List. Files are opened through the Files > Open dialog.
void file_list(storage::CardFiles& files, storage::FileCommands& commands,
               const console::FileSystem& fs, const DirectoryState& state);

}  // namespace fylo::dirs
