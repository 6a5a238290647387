// Reading the in-memory screen back as text, for tests and the terminal.
#include "console/screen_buffer.h"

#include <algorithm>

namespace fylo::console {

// Scrolls by rotating row_of_, the map through which at() finds a row, and reads rows back through
// that same map. lines must be from 0 to bottom - top + 1.
void ScreenBuffer::rotate_rows_up(int top, int bottom, int lines) {
  std::rotate(row_of_.begin() + top, row_of_.begin() + top + lines, row_of_.begin() + bottom + 1);
}

// With rows 0 to 4 and one line, row 4's old cells land on row 0.
void ScreenBuffer::rotate_rows_down(int top, int bottom, int lines) {
  std::rotate(row_of_.begin() + top, row_of_.begin() + bottom + 1 - lines, row_of_.begin() + bottom + 1);
}

std::string ScreenBuffer::row_text(int row) const {
  std::string text(kColumns, ' ');
  for (int c = 0; c < kColumns; ++c) text[c] = static_cast<char>(at(row, c).ch);
  return text;
}

std::array<std::uint8_t, kColumns> ScreenBuffer::row_attributes(int row) const {
  std::array<std::uint8_t, kColumns> attrs{};
  for (int c = 0; c < kColumns; ++c) attrs[c] = at(row, c).attr;
  return attrs;
}

}  // namespace fylo::console
