// The PC text screen kept in memory: 25 rows of 80 cells and a cursor.
// Every screen change lands here first; a platform shows it on a key wait.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace fylo::console {

inline constexpr int kRows = 25;
inline constexpr int kColumns = 80;
// Row 25 is just below the screen; parking the cursor there hides it.
inline constexpr int kHiddenRow = 25;
inline constexpr int kBytesPerRow = kColumns * 2;  // a screen offset is row*160 + column*2

struct Cell {
  std::uint8_t ch = ' ';
  std::uint8_t attr = 0x07;
  bool operator==(const Cell&) const = default;
};

// An inclusive rectangle, in the order the BIOS takes it.
struct Window {
  int left = 0, top = 0, right = kColumns - 1, bottom = kRows - 1;
};

class ScreenBuffer {
 public:
  Cell& at(int row, int column) { return cells_[row][column]; }
  const Cell& at(int row, int column) const { return cells_[row][column]; }

  int cursor_row() const { return cursor_row_; }
  int cursor_column() const { return cursor_column_; }
  bool cursor_visible() const { return cursor_row_ < kRows; }
  void set_cursor(int row, int column) {
    cursor_row_ = row;
    cursor_column_ = column;
  }

  // The characters of one row as raw bytes (code page 437), 80 of them.
  std::string row_text(int row) const;
  // The attribute bytes of one row.
  std::array<std::uint8_t, kColumns> row_attributes(int row) const;

 private:
  std::array<std::array<Cell, kColumns>, kRows> cells_{};
  int cursor_row_ = 0;
  int cursor_column_ = 0;
};

}  // namespace fylo::console
