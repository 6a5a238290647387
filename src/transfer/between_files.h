// Copy and Move from one open file to another, in file order or sorted,
// each record through the source file's field selection.
#pragma once

#include "console/console.h"
#include "editor/command_hooks.h"
#include "storage/card_files.h"

namespace fylo::transfer {

// mode kCopy or kMove; source and destination differ. A foreign source is
// appended whole (Copy only); a foreign destination gets the records
// appended at its end. Ranges are asked until Esc while both are card files.
// Each record read from a card file goes through hooks.format_reference
// before it is stored.
void copy_between_files(console::Console& con, storage::CardFiles& files, const editor::CommandHooks& hooks,
                        int mode, int source, int destination);

}  // namespace fylo::transfer
