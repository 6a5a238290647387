// The platform for real use: the PC screen shown on a text terminal through
// ncursesw, and keys read from the terminal and decoded into the PC key
// stream. It owns the terminal from construction to destruction: raw mode,
// colours, the signals that must leave the terminal usable, and the notice
// shown while the window is smaller than 80 x 25.
#pragma once

#include <signal.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <deque>
#include <span>
#include <string>

#include "console/key_stream.h"
#include "console/platform.h"
#include "console/screen_buffer.h"

struct screen;  // ncurses' SCREEN, kept opaque so this header needs no curses

namespace fylo::console {

class TerminalPlatform : public Platform {
 public:
  // Takes over the terminal on standard input and output. Throws
  // std::runtime_error when they are not a terminal ncurses can drive.
  TerminalPlatform();
  // Gives the terminal back as it was.
  ~TerminalPlatform() override;
  TerminalPlatform(const TerminalPlatform&) = delete;
  TerminalPlatform& operator=(const TerminalPlatform&) = delete;

  // Both throw RunEnded once SIGTERM or SIGHUP has come or the terminal has gone.
  int read_key(const ScreenBuffer& screen) override;
  bool key_waiting(const ScreenBuffer& screen) override;
  void show(const ScreenBuffer& screen) override { present(screen); }
  bool keep_going(const ScreenBuffer& screen) override;
  std::uint8_t shift_state() override;
  void bell() override;

 private:
  enum class Wake { kInput, kTimeout, kSignal };
  enum class ColorMode { kSixteen, kEight, kMonochrome };
  static constexpr int kHandledSignals = 10;

  void install_signal_handlers();
  void restore_signal_handlers();
  void set_up_colors();
  void present(const ScreenBuffer& screen);
  void take_resize();
  void draw_cell(int row, int column, Cell cell);
  void show_cursor(const ScreenBuffer& screen);
  void take_keys(int timeout_ms);
  void discard_input();
  Wake wait_for_input(int timeout_ms);
  // The bytes waiting on standard input; throws RunEnded once it has gone.
  std::span<const std::uint8_t> read_input(std::span<std::uint8_t> buffer);
  void throw_if_ended() const;

  static constexpr std::chrono::milliseconds kPollInterval{10};
  static constexpr std::chrono::milliseconds kPollRedrawInterval{100};
  std::chrono::steady_clock::time_point last_poll_{};
  std::chrono::steady_clock::time_point last_present_{};

  ::screen* curses_screen_ = nullptr;
  ColorMode color_mode_ = ColorMode::kMonochrome;
  bool linux_console_ = false;  // lock states can be read from the keyboard
  bool too_small_ = false;      // the notice is up instead of the screen
  bool notice_drawn_ = false;
  int cursor_visibility_ = -1;  // what curs_set was last given; -1 not yet
  std::string home_after_exit_;  // sent after endwin where no alternate screen hides ours

  // What the terminal shows, to send only the cells that changed.
  std::array<Cell, kRows * kColumns> shown_{};
  bool shown_valid_ = false;

  KeyStream input_;        // input bytes not yet whole keys, and their timing
  std::deque<int> codes_;  // decoded PC key bytes not yet taken

  // The self-pipe: signal handlers write to it so that a key wait wakes.
  int wake_read_fd_ = -1;
  std::array<struct sigaction, kHandledSignals> saved_actions_{};
};

}  // namespace fylo::console
