// Reading the in-memory screen back as text, for tests and the terminal.
#include "console/screen_buffer.h"

namespace fylo::console {

std::string ScreenBuffer::row_text(int row) const {
  std::string text(kColumns, ' ');
  for (int c = 0; c < kColumns; ++c) text[c] = static_cast<char>(cells_[row][c].ch);
  return text;
}

std::array<std::uint8_t, kColumns> ScreenBuffer::row_attributes(int row) const {
  std::array<std::uint8_t, kColumns> attrs{};
  for (int c = 0; c < kColumns; ++c) attrs[c] = cells_[row][c].attr;
  return attrs;
}

}  // namespace fylo::console
