// The key loop, in the form that lets a record be looked through: moving
// between lines and to the top and bottom, help, and Esc to leave.
#include "editor/key_loop.h"

#include "console/messages.h"
#include "editor/help_screens.h"

namespace fylo::editor {

char run_key_loop(RecordEditor& editor) {
  console::Console& con = editor.con();
  EditorState& s = editor.state();
  for (;;) {
    editor.show_mode(s.mode);
    editor.show_position(s.line, s.column);
    editor.place_cursor();
    const int key = con.get_key();
    if (key == console::key::kEsc) return outcome::kAbort;
    if (key != 0) continue;
    const LineBuffer& lines = editor.lines();
    switch (con.get_key()) {
      case console::key::kUp:
        if (s.line > 0) editor.move_line(Direction::Up);
        break;
      case console::key::kDown:
        // Only onto a line that holds text.
        if (s.line < kLastLine && !lines.is_end_of_text(s.line + 1) &&
            lines[s.line + 1].text[lines[s.line + 1].left_margin] != 0)
          editor.move_line(Direction::Down);
        break;
      case console::key::kPgUp:
        editor.go_to_top();
        break;
      case console::key::kPgDn:
        editor.go_to_bottom();
        break;
      case console::key::kF1:
        show_editor_help(con);
        editor.draw_status();
        break;
      default:
        break;
    }
  }
}

}  // namespace fylo::editor
