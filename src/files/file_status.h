// Files > Status and Files > Memory: one open file's index density, size
// and the figures of VLR and foreign files; and file 1's index loaded into
// memory, so that its blocks are read from there.
#pragma once

#include "console/console.h"
#include "storage/card_files.h"

namespace fylo::files {

void show_file_status(console::Console& con, storage::CardFiles& files);
// Returns -1 when nothing was loaded, else the last block loaded (0 or more).
int load_index_to_memory(console::Console& con, storage::CardFiles& files);

}  // namespace fylo::files
