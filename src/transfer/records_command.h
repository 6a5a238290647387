// Files > Records: Copy, Move or Erase records within a file, or Copy and
// Move from one open file to another.
#pragma once

#include "console/console.h"
#include "storage/card_files.h"

namespace fylo::transfer {

void transfer_records(console::Console& con, storage::CardFiles& files);

}  // namespace fylo::transfer
