// Whether a file may be edited: native card files only, and a file of
// variable length records only with its signature index.
#pragma once

#include "console/console.h"
#include "storage/file_slot.h"

namespace fylo::editor {

// Returns file_number, or -1 after telling the user why not.
int check_editable(console::Console& con, const storage::FileSlot& slot, int file_number);

}  // namespace fylo::editor
