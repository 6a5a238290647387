// Shift-F8: the left and right margin of the record being edited.
#pragma once

#include "editor/record_editor.h"

namespace fylo::editor {

// Asks for the margins, counted from 1, on row 23 and lays the record out
// with them; Esc at the left margin leaves everything as it was. The record
// keeps margins other than the file's in its margin prefix.
void margins_dialog(RecordEditor& editor);

// The margins in effect for margins entered counted from 1. A right margin
// entered as 10 gives column 10, as 11 does: the narrowest the layout keeps.
Margins entered_margins(int left, int right);

}  // namespace fylo::editor
