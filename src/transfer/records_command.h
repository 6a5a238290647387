// Files > Records: Copy, Move or Erase records within a file, or Copy and
// Move from one open file to another.
#pragma once

#include "console/console.h"
#include "editor/command_hooks.h"
#include "storage/card_files.h"

namespace fylo::transfer {

// hooks: what a record copied between files goes through first.
void transfer_records(console::Console& con, storage::CardFiles& files, const editor::CommandHooks& hooks);

}  // namespace fylo::transfer
