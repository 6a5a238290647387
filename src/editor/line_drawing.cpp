// Drawing editor lines.
#include "editor/line_drawing.h"

#include <array>

#include "console/messages.h"
#include "storage/record_text.h"

namespace fylo::editor {

// Turns stored line bytes into character and attribute cells and writes them a screen row at a
// time. draw_lines hands lines to draw_line, then blanks the rest of the work area. The line
// buffer is only read.
void draw_line(console::Console& con, const EditorLine& line, int row,
               std::uint8_t paragraph_mark) {
  std::array<std::uint8_t, console::kBytesPerRow> cells{};
  for (int c = 0; c < kLineColumns; ++c) {
    cells[2 * c] = ' ';
    cells[2 * c + 1] = con.colors.attr_text;
  }
  // Stopping at a line end leaves the blanks set above in the remaining columns.
  for (int c = 0; c < kLineColumns; ++c) {
    const std::uint8_t b = line.text[c];
    if (b == storage::kHardLineEnd) {
      cells[2 * c] = paragraph_mark;
      break;
    }
    if (b == storage::kSoftLineEnd) break;
    cells[2 * c] = b;  // a 0 shows as a blank
  }
  if (cells[0] == kEndOfTextMark) cells[0] = ' ';
  con.write_cells(row * console::kBytesPerRow, cells);
}

void draw_lines(console::Console& con, const LineBuffer& lines, int first_line, int first_row,
                std::uint8_t paragraph_mark) {
  int row = first_row, i = first_line;
  for (; row < kTextRows && i < kEditorLines && !lines.is_end_of_text(i); ++row, ++i)
    draw_line(con, lines[i], row, paragraph_mark);
  if (row <= console::kWorkAreaLastRow)
    console::clear_region(con, row, 0, console::kWorkAreaLastRow, console::kColumns - 1);
}

}  // namespace fylo::editor
