// Screen and keyboard services: the cell array with its two output paths,
// the cursor, scrolling, key waits with start-up script playback, and the
// lock indicators on row 24. Everything above this layer reaches the screen
// and the keyboard only through a Console.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "console/key_codes.h"
#include "console/platform.h"
#include "console/scoped_setting.h"
#include "console/screen_buffer.h"

namespace fylo::console {

// The colour attributes every screen uses; the screen settings change them.
struct Colors {
  std::uint8_t attr_text = 0x07;
  std::uint8_t attr_text_reverse = 0x70;
  std::uint8_t attr_normal = 0x07;
  std::uint8_t attr_reverse = 0x70;
  std::uint8_t attr_wait = 0xF0;
};

inline constexpr int kScriptLength = 256;

class Console {
 public:
  explicit Console(Platform& platform) : platform_(platform) { color_lock_indicators(); }

  Colors colors;
  char slow_display = 'N';  // 'Y' routes cell runs through the BIOS path

  // While the result lives, the NUM, CAPS and SCROLL indicators on row 24
  // follow the keyboard at each key wait (shown, the editor) or stay as
  // they are (not shown, a menu).
  ScopedSetting<bool> show_lock_indicators(bool shown) { return {lock_indicators_shown_, shown}; }
  bool lock_indicators_shown() const { return lock_indicators_shown_; }
  // While the result lives, a menu leaves its two rows standing when it
  // returns (the search's results menu, and what is called from it).
  ScopedSetting<bool> keep_menu_rows() { return {menu_keeps_rows_, true}; }
  bool menu_keeps_rows() const { return menu_keeps_rows_; }

  // Video.
  void set_cursor(int row, int column);
  void get_cursor(int& row, int& column) const;
  void hide_cursor() { set_cursor(kHiddenRow, 0); }
  void scroll_window_up(Window w, int lines, std::uint8_t fill_attr) {
    scroll_window(w, lines, fill_attr, true);
  }
  void scroll_window_down(Window w, int lines, std::uint8_t fill_attr) {
    scroll_window(w, lines, fill_attr, false);
  }
  void write_char_attr(int count, std::uint8_t ch, std::uint8_t attr);
  void write_char(int count, std::uint8_t ch);
  Cell read_cell_at_cursor() const;
  // A run of cells at a screen offset (row*160 + column*2), two bytes a cell.
  void write_cells(int offset, std::span<const std::uint8_t> cells);
  // The same through the BIOS path, whatever slow_display says.
  void write_cells_bios(int offset, std::span<const std::uint8_t> cells);
  void read_cells(int offset, std::span<std::uint8_t> cells) const;
  void color_lock_indicators();

  // Printing at the cursor, as MS-DOS console output did: the character takes
  // the cell's attribute and the cursor advances. CR, LF, BS and BEL act.
  void put_char(std::uint8_t ch);
  void print(std::string_view text);
  void print_f(const char* format, ...) __attribute__((format(printf, 2, 3)));
  // A number right-aligned in width columns, as "%*ld" prints it; cheaper
  // than print_f where a long run prints one for every record.
  void print_number(long value, int width);

  // Keyboard.
  int get_key();
  void flush_keyboard();
  // True when a key waits (MS-DOS function 0Bh); long loops poll this.
  bool key_pressed();
  // Long operations that read no keys: see Platform::show and keep_going.
  void show() { platform_.show(screen_); }
  bool keep_going() { return platform_.keep_going(screen_); }
  std::uint8_t get_shift_state() { return platform_.shift_state(); }
  void reset_lock_indicators() { drawn_lock_state_.fill(kNotDrawn); }
  void beep() { platform_.bell(); }

  // Start-up script playback: every key wait reads the script first.
  void start_playback(std::span<const std::uint8_t> script);
  bool playback_active() const { return playback_active_ == 'Y'; }

  const ScreenBuffer& screen() const { return screen_; }

 private:
  static constexpr std::uint16_t kNotDrawn = 0xFFFF;

  // A line count of 0 (or the window's height) blanks the whole window.
  void scroll_window(Window w, int lines, std::uint8_t fill_attr, bool up);
  void write_run_direct(int offset, std::span<const std::uint8_t> cells);
  void write_run_bios(int offset, std::span<const std::uint8_t> cells);
  int next_script_key();
  void update_lock_indicators();

  Platform& platform_;
  ScreenBuffer screen_;
  bool lock_indicators_shown_ = false;
  bool menu_keeps_rows_ = false;

  char playback_active_ = 'N';
  std::array<std::uint8_t, kScriptLength + 1> script_{};
  std::size_t script_pos_ = 0;

  // NUM, CAPS, SCROLL text cells and six blank cells, ready-made.
  std::array<std::uint8_t, 2 * 13> indicator_text_{};
  std::array<std::uint8_t, 2 * 6> indicator_blank_{};
  std::array<std::uint16_t, 3> drawn_lock_state_{kNotDrawn, kNotDrawn, kNotDrawn};
};

}  // namespace fylo::console
