// The editor's key loop: reads keys and acts on them until an edit outcome
// is decided.
#pragma once

#include "editor/record_editor.h"

namespace fylo::editor {

namespace outcome {
inline constexpr char kEnd = 'S';
inline constexpr char kNext = 'N';
inline constexpr char kPrevious = 'P';
inline constexpr char kAbort = 'A';
}  // namespace outcome

// For now the loop moves between lines and pages, shows the help, and ends
// with Abort at Esc; typing into the lines comes with the line editor.
char run_key_loop(RecordEditor& editor);

}  // namespace fylo::editor
