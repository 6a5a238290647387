// The directory utilities of the Files menu: Directory (change, make or
// remove a directory) and List (the files that match a pattern, paged, with
// a bar to open or erase the file under it).
#pragma once

#include <string>

#include "console/console.h"
#include "console/file_system.h"
#include "files/file_commands.h"

namespace fylo::dirs {

// The path of the last successful Change, as typed (at most 59 characters);
// empty until then. Both commands show it.
struct DirectoryState {
  std::string current_text;
};

// Files > Directory: one command carried out per call.
void directory_commands(console::Console& con, console::FileSystem& fs, DirectoryState& state);

// Files > List, in the file system of the Files commands, through whose
// Open dialog the files are opened.
void file_list(files::FileCommands& commands, const DirectoryState& state);

}  // namespace fylo::dirs
