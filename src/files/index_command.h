// Files > Index: a card file's index file made anew at a chosen density and
// filled from every record, shown as it goes.
#pragma once

#include "files/file_commands.h"
#include "storage/status.h"

namespace fylo::files {

// f: a file number, or -1 to ask.
void index_file_command(FileCommands& commands, int f);
// Creates and fills file s's index with the given signature strings per
// record, showing the record count as it goes and any failure. The new index
// is built beside the old one and takes its place only when complete, so
// that a failure leaves the file with the index it had; in a directory that
// takes no new file it is built in place, and a failure leaves no index.
storage::Status build_index(FileCommands& commands, int s, int strings_per_record);

}  // namespace fylo::files
