// Files > Index: a card file's index file made anew at a chosen density and
// filled from every record; for a VLR file it also records where each
// record lies.
#pragma once

#include "storage/card_files.h"
#include "storage/file_commands.h"

namespace fylo::index {

// f: a file number, or -1 to ask.
void index_file_command(storage::CardFiles& files, storage::FileCommands& commands, int f);
// Creates and fills file s's index at the slot's density. Returns 1 when
// every record was indexed, else the failing step's negative result.
int build_index(storage::CardFiles& files, storage::FileCommands& commands, int s);

}  // namespace fylo::index
