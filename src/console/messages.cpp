// Text at positions, cleared areas, the message line and the WAIT indicator.
#include "console/messages.h"

#include <algorithm>
#include <array>

#include "console/prompts.h"

namespace fylo::console {
namespace {
// Builds runs of cells as character and attribute byte pairs and hands each run to the Console in
// one call. Areas are cleared by scrolling a window with a line count of 0. The reports at the end
// combine these steps: show a message, wait for Enter, blank rows 23 and 24.
constexpr int kWaitColumn = 75;
}

// last_column limits only the padding, not the text: 5 letters at column 70 with last_column 72
// fill columns 70 to 74 and return 75. Text is cut at the right edge, and a start off the screen
// writes nothing and returns column unchanged.
int write_text(Console& con, int row, int column, std::uint8_t attr, int last_column,
               std::string_view text) {
  if (row < 0 || row >= kRows || column < 0 || column >= kColumns) return column;
  last_column = std::min(last_column, kColumns - 1);
  std::array<std::uint8_t, kBytesPerRow> cells{};
  const std::size_t room = static_cast<std::size_t>(kColumns - column);
  const std::size_t copied = std::min(text.size(), room);
  std::size_t n = 0;
  for (; n < copied; ++n) {
    cells[2 * n] = static_cast<std::uint8_t>(text[n]);
    cells[2 * n + 1] = attr;
  }
  const int after = column + static_cast<int>(copied);
  for (int c = after; c <= last_column; ++c, ++n) {
    cells[2 * n] = ' ';
    cells[2 * n + 1] = attr;
  }
  if (n > 0) con.write_cells(row * kBytesPerRow + column * 2, std::span(cells).first(2 * n));
  return after;
}

// Reads the cells, replaces each odd byte, the attribute, and writes them back, so the characters
// stay. The count is cut at the right edge, but row and column are not checked and must lie on the
// screen.
void recolor_cells(Console& con, int row, int column, int count, std::uint8_t attr) {
  count = std::clamp(count, 0, kColumns - column);
  if (count == 0) return;
  std::array<std::uint8_t, kBytesPerRow> cells{};
  const auto run = std::span(cells).first(2 * static_cast<std::size_t>(count));
  const int offset = row * kBytesPerRow + column * 2;
  con.read_cells(offset, run);
  for (std::size_t i = 1; i < run.size(); i += 2) run[i] = attr;
  con.write_cells(offset, run);
}

void clear_screen(Console& con) {
  con.scroll_window_up(Window{0, 0, kColumns - 1, kRows - 1}, 0, con.colors.attr_text);
  con.set_cursor(0, 0);
}

void clear_work_area(Console& con) {
  con.scroll_window_up(Window{0, 0, kColumns - 1, kWorkAreaLastRow}, 0, con.colors.attr_text);
}

void clear_region(Console& con, int top, int left, int bottom, int right) {
  con.scroll_window_up(Window{left, top, right, bottom}, 0, con.colors.attr_text);
}

void clear_message_area(Console& con) {
  con.scroll_window_up(Window{0, kMessageRow, kColumns - 1, kMessageRow}, 0,
                       con.colors.attr_normal);
  con.scroll_window_up(Window{0, kPromptRow, kColumns - 1, kPromptRow}, 0,
                       con.colors.attr_reverse);
}

// Only the prompt line gets the reverse attribute; a work area row is cleared in attr_normal, not
// in the attr_text that clear_work_area uses.
void clear_to_end_of_line(Console& con, int row, int column) {
  const std::uint8_t attr = row >= kPromptRow ? con.colors.attr_reverse : con.colors.attr_normal;
  con.scroll_window_up(Window{column, row, kColumns - 1, row}, 0, attr);
}

void show_message(Console& con, std::string_view text) {
  clear_message_area(con);
  con.set_cursor(kMessageRow, 0);
  con.print(text);
}

// Only the value 1 shows the indicator; any other value blanks its four cells, columns 75 to 78.
void show_wait(Console& con, int on) {
  con.set_cursor(0, kWaitColumn);
  if (on == 1) {
    con.write_char_attr(4, ' ', con.colors.attr_wait);
    con.print("WAIT");
  } else {
    con.write_char_attr(4, ' ', con.colors.attr_normal);
    con.print("    ");
  }
  con.hide_cursor();
  if (on == 1) con.show();  // the work that follows shows nothing until it is done
}

// The copy's size sets the extent: 23 rows of 160 bytes, 3680 in all from offset 0, so rows 23 and
// 24 are left out.
void save_work_area(Console& con, WorkAreaCopy& copy) { con.read_cells(0, copy.cells); }

void restore_work_area(Console& con, const WorkAreaCopy& copy) { con.write_cells(0, copy.cells); }

void report_no_file_open(Console& con) {
  show_message(con, "No Fylo file opened!");
  wait_for_enter_at(con, kPromptRow, 0, con.colors.attr_reverse);
  clear_message_area(con);
}

void report_file_not_opened(Console& con) {
  show_message(con, "File not opened!  ");
  wait_for_enter_at(con, kPromptRow, 0, con.colors.attr_reverse);
  clear_message_area(con);
}

// Here the prompt follows the message on row 23, because wait_for_enter prints at the cursor; the
// two reports above put it on row 24.
void report_output_file_unopened(Console& con) {
  clear_message_area(con);
  con.set_cursor(kMessageRow, 0);
  con.print("Output file is unopened!  ");
  wait_for_enter(con);
  clear_message_area(con);
}

}  // namespace fylo::console
