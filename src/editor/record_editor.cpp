// The editor's window onto the line buffer: re-layout, drawing, moving
// between lines, the top and bottom of the record, and opening a line.
#include "editor/record_editor.h"

#include <algorithm>

#include "console/messages.h"
#include "console/prompts.h"
#include "editor/gather.h"
#include "editor/layout.h"
#include "storage/record_text.h"

namespace fylo::editor {
namespace {

using console::Window;

// Keeps the cursor, the 22-row window and the current field number in step with the line buffer
// while the record is reflowed, scrolled or split. A reflow gathers the lines into the work text
// with a marker at the cursor, lays that text out again and takes the new cursor place from where
// the marker went. The jumps to top and bottom reflow first and then set the state themselves,
// while a move of one line scrolls and redraws just the row that comes into view. Opening a line
// changes the buffer directly, without a reflow.
constexpr std::string_view kNoEmptyLines = "Not enough empty lines on this page!";

}  // namespace

RecordEditor::RecordEditor(EditorContext& context, const storage::FileSlot& slot,
                           std::span<std::uint8_t> record)
    : ctx_(context), slot_(slot), form_(record_form_from_slot(slot)), record_(record) {}

std::size_t RecordEditor::gather(char mode) {
  return gather_record(form_, mode, record_, ctx_.lines, state_.cursor(), {}, form_.max_characters);
}

std::size_t RecordEditor::text_length() const {
  return gathered_length(form_, ctx_.lines, form_.max_characters);
}

void RecordEditor::gather_work(std::span<const std::uint8_t> insertion) {
  gather_record(form_, kGatherWithMarker, work_, ctx_.lines, state_.cursor(), insertion,
                work_.size() - 1);
}

// Reads what gather_work last left in the work text, so that call must come first. The margins may
// be changed between the two, as the margins dialog does.
CursorPosition RecordEditor::layout_work(int margin_choice) {
  const CursorPosition found = layout_record(form_, work_, ctx_.lines, margin_choice);
  // The text as laid out, marker and separators gained included, as far as
  // it fits.
  const std::size_t room = record_.empty() ? 0 : record_.size() - 1;
  std::size_t n = 0;
  while (n < room && work_[n] != storage::kTextEnd) {
    record_[n] = work_[n];
    ++n;
  }
  if (!record_.empty()) record_[n] = storage::kTextEnd;
  return found;
}

// Updates the state and the buffer but draws nothing and leaves the field number alone; drawing is
// up to the caller.
void RecordEditor::relayout() {
  gather_work();
  const CursorPosition found = layout_work(0);
  state_.line = found.line;
  state_.column = found.column;
  if (found.line < state_.top_line) state_.top_line = found.line;
  if (found.line > state_.top_line + kLastTextRow) state_.top_line = found.line - kLastTextRow;
  state_.row = std::max(state_.line - state_.top_line, 0);
}

void RecordEditor::draw_line(int row, int line) {
  editor::draw_line(ctx_.con, ctx_.lines[line], row);
}

void RecordEditor::draw_lines(int first_line, int first_row) {
  editor::draw_lines(ctx_.con, ctx_.lines, first_line, first_row);
  // Only a drawing that starts on row 0 decides which line is on top; a partial one further down
  // leaves the window where it is.
  if (first_row == 0) state_.top_line = first_line;
}

// The window scrolls within rows 0-21, so that row 22 stays blank.
void RecordEditor::move_line(Direction d) {
  console::Console& con = ctx_.con;
  const Window text_window{0, 0, console::kColumns - 1, kLastTextRow};
  if (d == Direction::Up) {
    const int left = state_.line;
    if (state_.row > 0) {
      --state_.row;
      --state_.line;
    } else if (state_.line > 0) {
      con.scroll_window_down(text_window, 1, con.colors.attr_text);
      --state_.top_line;
      --state_.line;
      draw_line(0, state_.line);
    }
    if (state_.line != left && ctx_.lines[left].starts_field()) --state_.field;
  } else {
    const int left = state_.line;
    if (state_.row < kLastTextRow && state_.line < kLastLine) {
      ++state_.row;
      ++state_.line;
    } else if (state_.line < kLastLine) {
      con.scroll_window_up(text_window, 1, con.colors.attr_text);
      ++state_.top_line;
      ++state_.line;
      draw_line(kLastTextRow, state_.line);
    }
    if (state_.line != left && ctx_.lines[state_.line].starts_field()) ++state_.field;
  }
  place_cursor();
}

void RecordEditor::go_to_top() {
  console::clear_work_area(ctx_.con);
  relayout();
  draw_lines(0, 0);
  // Set after relayout, which would otherwise put back the line and column where the marker was
  // found.
  state_.field = 1;
  state_.top_line = 0;
  state_.row = 0;
  state_.line = 0;
  state_.column = ctx_.lines[0].left_margin;
}

void RecordEditor::go_to_bottom() {
  relayout();
  const LineBuffer& lines = ctx_.lines;
  const int last = std::max(lines.end_line() - 1, 0);
  state_.top_line = std::max(last - kLastTextRow, 0);
  state_.line = last;
  state_.row = last - state_.top_line;
  console::clear_work_area(ctx_.con);
  draw_lines(state_.top_line, 0);
  const EditorLine& line = lines[last];
  int column = std::max(line.left_margin, 0);
  while (column < kLineColumns - 1 && line.text[column] != 0 &&
         line.text[column] != storage::kSoftLineEnd && line.text[column] != storage::kHardLineEnd)
    ++column;
  state_.column = column;
  // The field of the last line: the last field, unless the record was too
  // long for the buffer and its last fields wait in the overflow tail.
  int field = 0;
  for (int i = 0; i <= last; ++i)
    if (lines[i].starts_field()) ++field;
  state_.field = field;
}

bool RecordEditor::open_line() {
  console::Console& con = ctx_.con;
  LineBuffer& lines = ctx_.lines;
  const EditorLine& spare = lines[kLastLine];
  // The shift below overwrites the last line of the buffer, so a line can be opened only while
  // that one holds no text and is not the end of the text.
  const bool spare_unused =
      !spare.is_end_of_text() && std::all_of(spare.text.begin(), spare.text.end(),
                                             [](std::uint8_t b) { return b == 0; });
  if (!spare_unused || lines.end_line() >= kLastLine || state_.line >= kLastLine) {
    con.beep();
    console::clear_message_area(con);
    console::write_text(con, console::kMessageRow, 0, con.colors.attr_normal,
                        console::kColumns - 1, kNoEmptyLines);
    console::wait_for_enter_at(con, console::kPromptRow, 0, con.colors.attr_reverse);
    draw_status();
    return false;
  }
  const int at = state_.line;
  // Runs from the bottom up so that each line is copied before it is overwritten; the cursor's own
  // line stays in place.
  for (int i = kLastLine; i > at + 1; --i) lines[i] = lines[i - 1];
  EditorLine& cut = lines[at];
  EditorLine& opened = lines[at + 1];
  opened.clear(Margins{cut.left_margin, cut.right_margin});

  const int last = std::min(cut.right_margin, kLineColumns - 1);
  // Moves the text from the cursor on to the new line's left margin, its line end included, and
  // stops there or at the right margin.
  for (int c = state_.column, to = std::max(opened.left_margin, 0);
       c <= last && to < kLineColumns; ++c, ++to) {
    const std::uint8_t b = cut.text[c];
    opened.text[to] = b;
    cut.text[c] = 0;
    if (b == storage::kSoftLineEnd || b == storage::kHardLineEnd) break;
  }
  // Must follow the loop, which has by now moved the character at the cursor and zeroed its place.
  cut.text[state_.column] = storage::kHardLineEnd;

  con.scroll_window_up(Window{state_.column, state_.row, console::kColumns - 1, state_.row}, 0,
                       con.colors.attr_text);
  // On the last row there is nothing below to push down; the opened line comes into view when
  // move_line scrolls to it. The cursor stays on the line that was cut.
  if (state_.row < kLastTextRow) {
    con.scroll_window_down(Window{0, state_.row + 1, console::kColumns - 1, kLastTextRow}, 1,
                           con.colors.attr_text);
    draw_line(state_.row + 1, at + 1);
  }
  return true;
}

void RecordEditor::put_editor_char(int row, int column, std::uint8_t ch, std::uint8_t attr,
                                   int advance) {
  if (row < 0 || row > console::kWorkAreaLastRow || column < 0 || column >= kLineColumns) return;
  if (ch == storage::kSoftLineEnd) ch = ' ';
  if (ch == storage::kHardLineEnd) ch = kParagraphMark;
  console::Console& con = ctx_.con;
  // A zero byte leaves the screen cell as it is, yet the cursor still advances.
  if (ch != 0) {
    con.set_cursor(row, column);
    con.write_char_attr(1, ch, attr);
  }
  con.set_cursor(row, column + advance);
}

}  // namespace fylo::editor
