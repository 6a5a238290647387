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
  ScreenBuffer() {
    for (int r = 0; r < kRows; ++r) row_of_[r] = static_cast<std::uint8_t>(r);
  }

  Cell& at(int row, int column) { return cells_[row_of_[row]][column]; }
  const Cell& at(int row, int column) const { return cells_[row_of_[row]][column]; }
  // Moves rows top..bottom up by lines whole rows (the rows that come free
  // keep old cells, for the caller to fill): a scroll of the full width costs
  // no copying of cells.
  void rotate_rows_up(int top, int bottom, int lines);
  void rotate_rows_down(int top, int bottom, int lines);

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
  std::array<std::uint8_t, kRows> row_of_{};  // screen row -> row of cells_
  int cursor_row_ = 0;
  int cursor_column_ = 0;
};

}  // namespace fylo::console
