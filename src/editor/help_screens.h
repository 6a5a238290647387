// The two fixed help screens: the search keys and the editor's keys.
#pragma once

#include "console/console.h"

namespace fylo::editor {

// Shows the search help; returns after any key with the screen cleared.
void show_search_help(console::Console& con);

// Shows the editor's key pages (F1 turns to the second, Esc leaves either);
// returns with rows 0-22 and the cursor as they were, rows 23-24 blank.
void show_editor_help(console::Console& con);

}  // namespace fylo::editor
