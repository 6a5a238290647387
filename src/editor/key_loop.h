// The editor's key loop: the line editor works on the cursor's line, and
// the loop acts on why it ended, splitting, wrapping and joining lines,
// moving between lines and fields, and running the editor's commands, until
// an edit outcome is decided.
#pragma once

#include "editor/record_editor.h"

namespace fylo::editor {

namespace outcome {
inline constexpr char kEnd = 'S';
inline constexpr char kNext = 'N';
inline constexpr char kPrevious = 'P';
inline constexpr char kAbort = 'A';
}  // namespace outcome

// Runs until the user ends the edit. End, Next and Previous come only when
// the text fits the file; otherwise the user is told and stays in the
// record.
char run_key_loop(RecordEditor& editor);

// The extended key an Alt-digit key stands for (Alt-8 is F10, Alt-9
// Ctrl-F4, Alt-0 Alt-F4, ...), for terminals that do not send the modified
// function keys; 0 for Alt-4 and Alt-minus; other keys as they are.
int map_alt_digit(int scan);

}  // namespace fylo::editor
