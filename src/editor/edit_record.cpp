// Entering and leaving the record editor.
#include "editor/edit_record.h"

#include "console/messages.h"
#include "editor/check_editable.h"
#include "editor/gather.h"
#include "editor/layout.h"

namespace fylo::editor {

char edit_record(EditorContext& context, storage::CardFiles& files, int f) {
  console::Console& con = context.con;
  const storage::FileSlot& slot = files.slot(f);
  // A refusal returns before the context or its line buffer is touched.
  if (check_editable(con, slot, f) < 0) return outcome::kAbort;
  const std::span<std::uint8_t> record = files.record_buffer();

  context.file = f;
  RecordEditor editor(context, slot, record);
  console::clear_message_area(con);
  context.lines.margins = editor.form().file_margins;
  const auto indicators_shown = con.show_lock_indicators(true);
  EditorState& s = editor.state();
  // The cursor, top line and block origin of the record before are dropped here, while the block
  // store lives in the context and stays. This must come before the column and mode are set, or it
  // would undo them.
  s = EditorState{};
  console::clear_work_area(con);

  layout_record(editor.form(), record, context.lines, 0);
  s.column = context.lines[0].left_margin;
  editor.draw_lines(0, 0);
  s.mode = mode::kInsert;
  editor.draw_status();

  const char result = run_key_loop(editor);

  // Abort skips the gathering, so the edited lines are not put back here.
  if (result == outcome::kEnd || result == outcome::kNext || result == outcome::kPrevious)
    editor.gather(kGatherWithoutMarker);
  return result;
}

}  // namespace fylo::editor
