// Screen and keyboard services over a Platform: the cell array with its
// direct and BIOS output paths, printing at the cursor, key waits with script
// playback, and the lock indicators.
#include "console/console.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>

namespace fylo::console {
namespace {

constexpr int kScreenCells = kRows * kColumns;

struct Indicator {
  std::uint8_t bit;
  int column;
  int first_cell;  // index into the ready-made text cells
  int cells;
};
// Drawn in this order: SCROLL, NUM, CAPS.
constexpr std::array<Indicator, 3> kIndicators{{
    {kScrollLockBit, 74, 7, 6},
    {kNumLockBit, 65, 0, 3},
    {kCapsLockBit, 69, 3, 4},
}};
constexpr std::string_view kIndicatorText = "NUMCAPSSCROLL";
constexpr std::uint8_t kScriptEnd = 26;  // ^Z ends playback like NUL

}  // namespace

void Console::set_cursor(int row, int column) {
  screen_.set_cursor(std::clamp(row, 0, kHiddenRow), std::clamp(column, 0, kColumns - 1));
}

void Console::get_cursor(int& row, int& column) const {
  row = screen_.cursor_row();
  column = screen_.cursor_column();
}

// The search's list display scrolls once for every record it finds: a
// full-width scroll moves rows, not cells.
void Console::scroll_window(Window w, int lines, std::uint8_t fill_attr, bool up) {
  w.right = std::min(w.right, kColumns - 1);
  w.bottom = std::min(w.bottom, kRows - 1);
  if (w.left > w.right || w.top > w.bottom) return;
  const int height = w.bottom - w.top + 1;
  if (lines <= 0 || lines >= height) lines = height;
  const int width = w.right - w.left + 1;
  // Rows move from `step` rows away; the `lines` rows at the far end come free.
  const int step = up ? lines : -lines;
  if (width == kColumns && lines < height) {
    if (up)
      screen_.rotate_rows_up(w.top, w.bottom, lines);
    else
      screen_.rotate_rows_down(w.top, w.bottom, lines);
  } else {
    for (int i = 0; i < height - lines; ++i) {
      const int r = up ? w.top + i : w.bottom - i;
      const Cell* from = &screen_.at(r + step, w.left);
      std::copy(from, from + width, &screen_.at(r, w.left));
    }
  }
  const int first_free = up ? w.bottom - lines + 1 : w.top;
  for (int r = first_free; r < first_free + lines; ++r) {
    Cell* row = &screen_.at(r, w.left);
    std::fill(row, row + width, Cell{' ', fill_attr});
  }
}

void Console::write_char_attr(int count, std::uint8_t ch, std::uint8_t attr) {
  int cell = screen_.cursor_row() * kColumns + screen_.cursor_column();
  for (int i = 0; i < count && cell < kScreenCells; ++i, ++cell)
    screen_.at(cell / kColumns, cell % kColumns) = Cell{ch, attr};
}

void Console::write_char(int count, std::uint8_t ch) {
  int cell = screen_.cursor_row() * kColumns + screen_.cursor_column();
  for (int i = 0; i < count && cell < kScreenCells; ++i, ++cell)
    screen_.at(cell / kColumns, cell % kColumns).ch = ch;
}

Cell Console::read_cell_at_cursor() const {
  if (!screen_.cursor_visible()) return Cell{};
  return screen_.at(screen_.cursor_row(), screen_.cursor_column());
}

void Console::write_cells(int offset, std::span<const std::uint8_t> cells) {
  if (slow_display == 'Y') return write_cells_bios(offset, cells);
  if (offset < 0 || cells.size() < 2) return;
  write_run_direct(offset, cells);
}

void Console::write_cells_bios(int offset, std::span<const std::uint8_t> cells) {
  if (offset < 0 || cells.size() < 2) return;
  write_run_bios(offset, cells);
}

void Console::write_run_direct(int offset, std::span<const std::uint8_t> cells) {
  int cell = offset / 2;
  for (std::size_t i = 0; i + 1 < cells.size() && cell < kScreenCells; i += 2, ++cell)
    screen_.at(cell / kColumns, cell % kColumns) = Cell{cells[i], cells[i + 1]};
}

// The BIOS path writes a run row by row: each row's part is cleared in the
// attribute of its own first cell, and then only its non-blank cells are
// written, so a blank always shows that first attribute.
void Console::write_run_bios(int offset, std::span<const std::uint8_t> cells) {
  const int saved_row = screen_.cursor_row(), saved_column = screen_.cursor_column();
  for (int row = offset / kBytesPerRow, first = (offset % kBytesPerRow) / 2;
       row < kRows && cells.size() >= 2; ++row, first = 0) {
    const std::size_t row_bytes = std::min<std::size_t>(cells.size() / 2, kColumns - first) * 2;
    const std::span<const std::uint8_t> part = cells.first(row_bytes);
    const int last = first + static_cast<int>(part.size() / 2) - 1;
    scroll_window_up(Window{first, row, last, row}, 0, part[1]);
    for (int c = first; c <= last; ++c) {
      const std::size_t i = static_cast<std::size_t>(c - first) * 2;
      if (part[i] == ' ') continue;
      set_cursor(row, c);
      write_char_attr(1, part[i], part[i + 1]);
    }
    cells = cells.subspan(row_bytes);
  }
  screen_.set_cursor(saved_row, saved_column);
}

void Console::read_cells(int offset, std::span<std::uint8_t> cells) const {
  if (offset < 0) return;
  int cell = offset / 2;
  for (std::size_t i = 0; i + 1 < cells.size() && cell < kScreenCells; i += 2, ++cell) {
    const Cell& c = screen_.at(cell / kColumns, cell % kColumns);
    cells[i] = c.ch;
    cells[i + 1] = c.attr;
  }
}

void Console::color_lock_indicators() {
  for (std::size_t i = 0; i < kIndicatorText.size(); ++i) {
    indicator_text_[2 * i] = static_cast<std::uint8_t>(kIndicatorText[i]);
    indicator_text_[2 * i + 1] = colors.attr_reverse;
  }
  for (std::size_t i = 0; i < indicator_blank_.size(); i += 2) {
    indicator_blank_[i] = ' ';
    indicator_blank_[i + 1] = colors.attr_reverse;
  }
}

void Console::put_char(std::uint8_t ch) {
  int row = screen_.cursor_row(), column = screen_.cursor_column();
  auto line_feed = [&] {
    if (row < kRows - 1) {
      ++row;
    } else if (row == kRows - 1) {
      // The console scrolls the whole screen when a line feed passes row 24.
      scroll_window_up(Window{}, 1, screen_.at(kRows - 1, 0).attr);
    }
  };
  switch (ch) {
    case 7:
      platform_.bell();
      return;
    case 8:
      if (column > 0) --column;
      break;
    case 10:
      line_feed();
      break;
    case 13:
      column = 0;
      break;
    default:
      if (row < kRows) screen_.at(row, column).ch = ch;
      if (++column == kColumns) {
        column = 0;
        line_feed();
      }
  }
  screen_.set_cursor(row, column);
}

// Runs of plain characters within a row go straight into the cells; line
// ends, control characters and the wrap at column 79 take put_char.
void Console::print(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size()) {
    const int row = screen_.cursor_row();
    int column = screen_.cursor_column();
    if (row < kRows) {
      Cell* cells = &screen_.at(row, 0);
      for (; i < text.size() && column < kColumns - 1; ++i, ++column) {
        const auto ch = static_cast<std::uint8_t>(text[i]);
        if (ch == 7 || ch == 8 || ch == 10 || ch == 13) break;
        cells[column].ch = ch;
      }
      screen_.set_cursor(row, column);
    }
    if (i < text.size()) put_char(static_cast<std::uint8_t>(text[i++]));
  }
}

void Console::print_f(const char* format, ...) {
  std::array<char, 512> text{};
  va_list args;
  va_start(args, format);
  const int n = std::vsnprintf(text.data(), text.size(), format, args);
  va_end(args);
  if (n > 0) print(std::string_view(text.data(), std::min<std::size_t>(n, text.size() - 1)));
}

void Console::print_number(long value, int width) {
  std::array<char, 24> digits{};
  std::size_t n = 0;
  const bool negative = value < 0;
  unsigned long magnitude = negative ? 0UL - static_cast<unsigned long>(value) : static_cast<unsigned long>(value);
  do {
    digits[n++] = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  if (negative) digits[n++] = '-';
  for (int pad = width - static_cast<int>(n); pad > 0; --pad) put_char(' ');
  std::array<char, 24> text{};
  for (std::size_t i = 0; i < n; ++i) text[i] = digits[n - 1 - i];
  print(std::string_view(text.data(), n));
}

void Console::start_playback(std::span<const std::uint8_t> script) {
  script_.fill(0);
  std::copy_n(script.begin(), std::min<std::size_t>(script.size(), kScriptLength), script_.begin());
  script_pos_ = 0;
  playback_active_ = 'Y';
}

// The next key of the start-up script, or -1 once playback has ended.
// A backslash starts a three-digit decimal code (\000\059 is F1). An escape
// that is not three digits with a value below 256 is skipped: every caller
// of get_key expects a byte.
int Console::next_script_key() {
  while (playback_active_ == 'Y') {
    const std::uint8_t ch = script_[script_pos_];
    if (ch == 0 || ch == kScriptEnd) break;
    ++script_pos_;
    if (ch != '\\') return ch;
    int value = 0;
    bool digits = true;
    for (int weight : {100, 10, 1}) {
      const std::uint8_t d = script_[script_pos_];
      if (d == 0 || d == kScriptEnd) {
        playback_active_ = 'N';
        return -1;
      }
      if (d < '0' || d > '9') digits = false;
      value += (d - '0') * weight;
      ++script_pos_;
    }
    if (digits && value <= 255) return value;
  }
  playback_active_ = 'N';
  return -1;
}

void Console::update_lock_indicators() {
  const std::uint8_t state = platform_.shift_state();
  for (const Indicator& ind : kIndicators) {
    const std::uint16_t on = (state & ind.bit) ? 1 : 0;
    const std::size_t slot = static_cast<std::size_t>(&ind - kIndicators.data());
    if (drawn_lock_state_[slot] == on) continue;
    drawn_lock_state_[slot] = on;
    const auto source = on ? std::span<const std::uint8_t>(indicator_text_)
                                 .subspan(2 * ind.first_cell, 2 * ind.cells)
                           : std::span<const std::uint8_t>(indicator_blank_).first(2 * ind.cells);
    write_cells_bios((kRows - 1) * kBytesPerRow + 2 * ind.column, source);  // whatever the setting
  }
}

int Console::get_key() {
  if (playback_active_ == 'Y') {
    const int k = next_script_key();
    if (k >= 0) return k;
  }
  if (lock_indicators_shown_) update_lock_indicators();
  return platform_.read_key(screen_);
}

void Console::flush_keyboard() {
  while (platform_.key_waiting(screen_)) platform_.read_key(screen_);
}

bool Console::key_pressed() { return platform_.key_waiting(screen_); }

}  // namespace fylo::console
