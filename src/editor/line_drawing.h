// Showing editor lines on the screen, one run of 80 cells a line.
#pragma once

#include <cstdint>

#include "console/console.h"
#include "editor/line_buffer.h"

namespace fylo::editor {

// The editor's text window: rows 0-21 show lines top to top + 21; row 22 stays blank.
inline constexpr int kTextRows = 22;
inline constexpr int kLastTextRow = kTextRows - 1;

// Writes the line on the screen row in attr_text; a hard line end shows as
// paragraph_mark, a soft one as a blank, and nothing after either is shown.
void draw_line(console::Console& con, const EditorLine& line, int row,
               std::uint8_t paragraph_mark = kParagraphMark);

// Draws lines from first_line on at first_row, down to row 21 or the
// end-of-text line, and blanks the rows below them through row 22.
void draw_lines(console::Console& con, const LineBuffer& lines, int first_line, int first_row,
                std::uint8_t paragraph_mark = kParagraphMark);

}  // namespace fylo::editor
