// The terminal platform over ncursesw: the 80x25 cell array shown on a real
// terminal, keys read straight from standard input and decoded by
// decode_key, and the terminal given back on every way out: destruction,
// exit(), SIGTERM and SIGHUP (through the application's own shutdown), and
// crash signals (through a handler that restores it in haste).
#include "console/terminal_platform.h"

// curses' function-like macros (erase, move, refresh ...) would capture the
// standard library's member functions of the same names.
#define NCURSES_NOMACROS
#define NCURSES_WIDECHAR 1
#include <curses.h>

#include <fcntl.h>
#include <langinfo.h>
#include <linux/kd.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <cstdlib>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "console/cp437.h"
#include "console/size_notice.h"
#include "console/terminfo.h"

namespace fylo::console {

namespace {

// Ctrl-C ends the run while the too-small notice is up.
constexpr int kCtrlC = 3;
constexpr const char* kCannotDrive = "Fylo cannot drive this terminal (is TERM set?)";

// PC colour numbers (1 blue, 4 red, 6 brown) to curses' (1 red, 4 blue, 3 yellow).
constexpr std::array<short, 8> kCursesColor = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN,
                                               COLOR_CYAN,  COLOR_RED,     COLOR_MAGENTA,
                                               COLOR_YELLOW, COLOR_WHITE};
// Colour pair 0 cannot be defined, only told its colours; it becomes light
// grey on black, the PC's attribute 07 (combination 7), and combination 0,
// black on black, takes pair 7 instead.
constexpr int kLightGreyOnBlack = 7;
short pair_for(int combination) {
  if (combination == kLightGreyOnBlack) return 0;
  if (combination == 0) return kLightGreyOnBlack;
  return static_cast<short>(combination);
}

// What the signal handlers share with the platform. A handler may touch
// only objects of static storage, and of those only volatile sig_atomic_t
// flags and data written before the handlers were installed; so this is the
// one state Fylo keeps outside the objects it owns.
namespace signal_state {
volatile sig_atomic_t end_requested = 0;   // SIGTERM or SIGHUP came
volatile sig_atomic_t resized = 0;         // SIGWINCH came
volatile sig_atomic_t terminal_taken = 0;  // raw mode is on and must be undone
int wake_write_fd = -1;                    // set before the handlers are installed
struct termios saved_termios;              // likewise
}  // namespace signal_state

void wake_key_wait() {
  const int saved_errno = errno;
  const char byte = 0;
  // A full pipe already holds a wake-up, so a failed write loses nothing.
  [[maybe_unused]] const ssize_t written = write(signal_state::wake_write_fd, &byte, 1);
  errno = saved_errno;
}

void on_end_signal(int) {
  signal_state::end_requested = 1;
  wake_key_wait();
}

void on_resize_signal(int) {
  signal_state::resized = 1;
  wake_key_wait();
}

// Async-signal-safe: the termios as found at start-up, then the escapes that
// undo what curses did (attributes off, cursor shown, alternate screen left).
void give_terminal_back_in_haste() {
  if (!signal_state::terminal_taken) return;
  signal_state::terminal_taken = 0;
  tcsetattr(STDIN_FILENO, TCSANOW, &signal_state::saved_termios);
  constexpr std::string_view kReset = "\x1b[0m\x1b[?25h\x1b[?1049l\r\n";
  [[maybe_unused]] const ssize_t written = write(STDOUT_FILENO, kReset.data(), kReset.size());
}

void on_crash_signal(int number) {
  give_terminal_back_in_haste();
  // SA_RESETHAND put the default action back on entry: raising the signal
  // again ends the program as the signal would have (core dump, status).
  raise(number);
}

struct HandledSignal {
  int number;
  void (*handler)(int);
  unsigned flags;
};

// SA_RESTART keeps these signals from failing the file reads and writes of
// the rest of the program; the key wait's poll() wakes all the same.
const std::array<HandledSignal, 10> kSignals = {{
    {SIGTERM, on_end_signal, SA_RESTART},
    {SIGHUP, on_end_signal, SA_RESTART},
    {SIGWINCH, on_resize_signal, SA_RESTART},
    // Ctrl-C and Ctrl-Break never end the program; raw mode makes them keys,
    // and this keeps a SIGINT sent from elsewhere from doing it either.
    {SIGINT, SIG_IGN, 0},
    {SIGSEGV, on_crash_signal, SA_RESETHAND},
    {SIGBUS, on_crash_signal, SA_RESETHAND},
    {SIGFPE, on_crash_signal, SA_RESETHAND},
    {SIGILL, on_crash_signal, SA_RESETHAND},
    {SIGABRT, on_crash_signal, SA_RESETHAND},
    {SIGQUIT, on_crash_signal, SA_RESETHAND},
}};

}  // namespace

TerminalPlatform::TerminalPlatform() {
  static_assert(kSignals.size() == kHandledSignals, "one saved action per handled signal");
  if (signal_state::terminal_taken) throw std::logic_error("the terminal is already in use");
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO))
    throw std::runtime_error("Fylo must be run in a terminal");
  if (!terminfo::addresses_cursor()) throw std::runtime_error(kCannotDrive);
  if (tcgetattr(STDIN_FILENO, &signal_state::saved_termios) != 0)
    throw std::runtime_error("Fylo cannot read the terminal's settings");
  std::array<int, 2> pipe_fds{};
  if (pipe2(pipe_fds.data(), O_CLOEXEC | O_NONBLOCK) != 0)
    throw std::runtime_error("Fylo cannot set up its key wait");
  wake_read_fd_ = pipe_fds[0];
  signal_state::wake_write_fd = pipe_fds[1];
  signal_state::end_requested = 0;
  signal_state::resized = 0;
  // Before curses starts: it installs its own SIGINT, SIGTERM and SIGWINCH
  // handlers only where it finds the default action.
  install_signal_handlers();

  std::setlocale(LC_ALL, "");
  // Glyphs go out and keys come in as UTF-8 whatever the locale; under C or
  // POSIX (where nothing set LANG) curses would print every line-drawing
  // character as a question mark.
  if (std::string_view(nl_langinfo(CODESET)) != "UTF-8") std::setlocale(LC_CTYPE, "C.UTF-8");

  curses_screen_ = newterm(nullptr, stdout, stdin);
  if (curses_screen_ == nullptr) {
    restore_signal_handlers();
    close(wake_read_fd_);
    close(signal_state::wake_write_fd);
    signal_state::wake_write_fd = -1;
    throw std::runtime_error(kCannotDrive);
  }
  set_term(curses_screen_);
  home_after_exit_ = terminfo::home_without_alternate_screen();
  signal_state::terminal_taken = 1;
  // exit() from anywhere skips destructors; the terminal comes back anyway.
  static const bool at_exit_registered = std::atexit(give_terminal_back_in_haste) == 0;
  (void)at_exit_registered;

  raw();                    // bytes as typed: no line editing, and Ctrl-C, Ctrl-Z, Ctrl-\,
                            // Ctrl-S, Ctrl-Q are keys, never signals or flow control
  noecho();                 // the program draws what is typed where it belongs
  nonl();                   // Enter arrives as CR (13), so LF (10) stays Ctrl-Enter
  meta(stdscr, TRUE);       // all eight bits of every byte: UTF-8 must arrive whole
  keypad(stdscr, FALSE);    // escape sequences reach decode_key undecoded
  intrflush(stdscr, FALSE); // an interrupt key never throws queued output away
  typeahead(-1);            // finish every refresh even with keys waiting: a half-drawn
                            // screen would stay half-drawn until the next key
  leaveok(stdscr, FALSE);   // the terminal's cursor goes where the PC cursor is
  scrollok(stdscr, FALSE);  // writing the bottom right cell must not scroll
  set_up_colors();

  char lock_flags = 0;
  linux_console_ = ioctl(STDIN_FILENO, KDGKBLED, &lock_flags) == 0;
  too_small_ = LINES < kRows || COLS < kColumns;
}

TerminalPlatform::~TerminalPlatform() {
  // A cleared screen with the cursor at the top left is what stays behind
  // on a terminal without an alternate screen, for the shell to go on from.
  werase(stdscr);
  wmove(stdscr, 0, 0);
  curs_set(1);
  wrefresh(stdscr);
  endwin();
  if (!home_after_exit_.empty()) {
    [[maybe_unused]] const ssize_t written = write(STDOUT_FILENO, home_after_exit_.data(), home_after_exit_.size());
  }
  delscreen(curses_screen_);
  signal_state::terminal_taken = 0;
  // The termios exactly as found, should curses' saved mode differ.
  tcsetattr(STDIN_FILENO, TCSADRAIN, &signal_state::saved_termios);
  restore_signal_handlers();
  const int write_fd = signal_state::wake_write_fd;
  signal_state::wake_write_fd = -1;
  close(write_fd);
  close(wake_read_fd_);
}

void TerminalPlatform::install_signal_handlers() {
  for (std::size_t i = 0; i < kSignals.size(); ++i) {
    struct sigaction action {};
    action.sa_handler = kSignals[i].handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = static_cast<int>(kSignals[i].flags);
    sigaction(kSignals[i].number, &action, &saved_actions_[i]);
  }
}

void TerminalPlatform::restore_signal_handlers() {
  for (std::size_t i = 0; i < kSignals.size(); ++i)
    sigaction(kSignals[i].number, &saved_actions_[i], nullptr);
}

// Sixteen foregrounds where the terminal has them, else eight with bold for
// the bright half; eight backgrounds (bit 7 of the attribute is blink).
void TerminalPlatform::set_up_colors() {
  color_mode_ = ColorMode::kMonochrome;
  if (!has_colors() || start_color() == ERR || COLORS < 8) return;
  const int foregrounds = COLORS >= 16 && COLOR_PAIRS >= 16 * 8 ? 16 : 8;
  if (COLOR_PAIRS < foregrounds * 8) return;
  assume_default_colors(COLOR_WHITE, COLOR_BLACK);
  for (int background = 0; background < 8; ++background) {
    for (int foreground = 0; foreground < foregrounds; ++foreground) {
      const int combination = background * foregrounds + foreground;
      if (combination == kLightGreyOnBlack) continue;
      const short fg = static_cast<short>(kCursesColor[foreground & 7] + (foreground & 8));
      init_pair(pair_for(combination), fg, kCursesColor[background]);
    }
  }
  color_mode_ = foregrounds == 16 ? ColorMode::kSixteen : ColorMode::kEight;
}

void TerminalPlatform::draw_cell(int row, int column, Cell cell) {
  const int foreground = cell.attr & 0x0F;
  const int background = (cell.attr >> 4) & 0x07;
  attr_t attributes = (cell.attr & 0x80) ? A_BLINK : A_NORMAL;
  short pair = 0;
  switch (color_mode_) {
    case ColorMode::kSixteen:
      pair = pair_for(background * 16 + foreground);
      break;
    case ColorMode::kEight:
      pair = pair_for(background * 8 + (foreground & 7));
      if (foreground & 8) attributes |= A_BOLD;
      break;
    case ColorMode::kMonochrome:
      if (background != 0) attributes |= A_REVERSE;
      if (foreground & 8) attributes |= A_BOLD;
      break;
  }
  const std::array<wchar_t, 2> text = {static_cast<wchar_t>(cp437_to_unicode(cell.ch)), L'\0'};
  cchar_t glyph{};
  setcchar(&glyph, text.data(), attributes, pair, nullptr);
  mvwadd_wch(stdscr, row, column, &glyph);
}

void TerminalPlatform::show_cursor(const ScreenBuffer& screen) {
  const int row = screen.cursor_row(), column = screen.cursor_column();
  const bool visible = row >= 0 && row < kRows && column >= 0 && column < kColumns;
  if (visible) wmove(stdscr, row, column);
  const int visibility = visible ? 1 : 0;
  if (visibility != cursor_visibility_) {
    curs_set(visibility);
    cursor_visibility_ = visibility;
  }
}

// One refresh: the cells that changed since the last one, and the cursor.
void TerminalPlatform::present(const ScreenBuffer& screen) {
  last_present_ = std::chrono::steady_clock::now();
  if (signal_state::resized) take_resize();
  if (too_small_) {
    if (!notice_drawn_) {
      werase(stdscr);
      const std::vector<std::string> notice = size_notice(COLS, LINES);
      for (std::size_t row = 0; row < notice.size(); ++row)
        mvwaddnstr(stdscr, static_cast<int>(row), 0, notice[row].data(), static_cast<int>(notice[row].size()));
      curs_set(0);
      cursor_visibility_ = 0;
      wrefresh(stdscr);
      notice_drawn_ = true;
    }
    return;
  }
  for (int row = 0; row < kRows; ++row) {
    for (int column = 0; column < kColumns; ++column) {
      const Cell cell = screen.at(row, column);
      Cell& shown = shown_[row * kColumns + column];
      if (shown_valid_ && shown == cell) continue;
      draw_cell(row, column, cell);
      shown = cell;
    }
  }
  shown_valid_ = true;
  show_cursor(screen);
  wrefresh(stdscr);
}

void TerminalPlatform::take_resize() {
  signal_state::resized = 0;  // before asking the size: a later SIGWINCH is not lost
  struct winsize size {};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0)
    resize_term(size.ws_row, size.ws_col);
  too_small_ = LINES < kRows || COLS < kColumns;
  notice_drawn_ = false;
  shown_valid_ = false;
  werase(stdscr);
  // What the terminal shows after a resize is anyone's guess: repaint it all.
  clearok(curscr, TRUE);
}

int TerminalPlatform::read_key(const ScreenBuffer& screen) {
  // The next poll looks at the terminal again, so that emptying the
  // keyboard (a key read, then polls) sees every key typed ahead.
  last_poll_ = {};
  for (;;) {
    present(screen);
    throw_if_ended();
    if (!codes_.empty()) {
      const int code = codes_.front();
      codes_.pop_front();
      return code;
    }
    if (too_small_) {
      if (wait_for_input(-1) == Wake::kInput) discard_input();
      continue;
    }
    take_keys(-1);
  }
}

// A long operation polls before every record: a million polls must cost
// neither a million system calls nor a million redraws, so the terminal is
// looked at every few milliseconds and the screen shown a few times a second.
bool TerminalPlatform::key_waiting(const ScreenBuffer& screen) {
  throw_if_ended();
  if (!codes_.empty()) return true;
  const auto now = std::chrono::steady_clock::now();
  if (now - last_poll_ < kPollInterval) return false;
  last_poll_ = now;
  if (now - last_present_ >= kPollRedrawInterval) present(screen);
  if (too_small_) {
    discard_input();
    return false;
  }
  take_keys(0);
  throw_if_ended();
  return !codes_.empty();
}

bool TerminalPlatform::keep_going(const ScreenBuffer& screen) {
  if (signal_state::end_requested) return false;
  const auto now = std::chrono::steady_clock::now();
  if (now - last_poll_ < kPollInterval) return true;
  last_poll_ = now;
  if (now - last_present_ >= kPollRedrawInterval) present(screen);
  return !signal_state::end_requested;
}

std::uint8_t TerminalPlatform::shift_state() {
  if (!linux_console_) return 0;
  char flags = 0;
  if (ioctl(STDIN_FILENO, KDGKBLED, &flags) != 0) return 0;
  std::uint8_t state = 0;
  if (flags & K_SCROLLLOCK) state |= kScrollLockBit;
  if (flags & K_NUMLOCK) state |= kNumLockBit;
  if (flags & K_CAPSLOCK) state |= kCapsLockBit;
  return state;
}

void TerminalPlatform::bell() { beep(); }

// Waits up to timeout_ms (-1: for ever) for input, but no longer than a
// key under way may wait for its rest, and decodes what came.
void TerminalPlatform::take_keys(int timeout_ms) {
  int wait_ms = timeout_ms;
  if (const auto deadline = input_.deadline()) {
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(*deadline - KeyStream::Clock::now());
    const int left_ms = static_cast<int>(std::max<std::chrono::milliseconds::rep>(left.count(), 0));
    wait_ms = timeout_ms < 0 ? left_ms : std::min(timeout_ms, left_ms);
  }
  std::array<std::uint8_t, 256> buffer{};
  std::span<const std::uint8_t> bytes;
  if (wait_for_input(wait_ms) == Wake::kInput) bytes = read_input(buffer);
  for (int bells = input_.take(bytes, KeyStream::Clock::now(), codes_); bells > 0; --bells) beep();
}

// Keys typed while the notice is up are dropped, since the user cannot see
// the screen they would act on; but Ctrl-C ends the run.
void TerminalPlatform::discard_input() {
  std::deque<int> codes;
  std::array<std::uint8_t, 256> buffer{};
  while (wait_for_input(0) == Wake::kInput) {
    const auto bytes = read_input(buffer);
    input_.take(bytes, KeyStream::Clock::now(), codes);
  }
  input_.clear();
  for (std::size_t i = 0; i < codes.size(); i += codes[i] == 0 ? 2 : 1)
    if (codes[i] == kCtrlC) throw RunEnded("Ctrl-C while the terminal was too small");
}

TerminalPlatform::Wake TerminalPlatform::wait_for_input(int timeout_ms) {
  std::array<pollfd, 2> fds = {{{STDIN_FILENO, POLLIN, 0}, {wake_read_fd_, POLLIN, 0}}};
  for (;;) {
    // The handlers set the flag before they write the pipe, so a signal
    // that came before this check is seen here and one after it wakes poll.
    if (signal_state::end_requested || signal_state::resized) return Wake::kSignal;
    const int ready = poll(fds.data(), fds.size(), timeout_ms);
    if (ready < 0) {
      if (errno == EINTR) continue;
      throw RunEnded("the terminal cannot be read");
    }
    if (ready == 0) return Wake::kTimeout;
    if (fds[1].revents != 0) {
      std::array<char, 64> drained{};
      while (read(wake_read_fd_, drained.data(), drained.size()) > 0) {
      }
      return Wake::kSignal;
    }
    if (fds[0].revents & POLLIN) return Wake::kInput;
    throw RunEnded("the terminal has gone");  // hung up, or no longer open
  }
}

std::span<const std::uint8_t> TerminalPlatform::read_input(std::span<std::uint8_t> buffer) {
  const ssize_t n = read(STDIN_FILENO, buffer.data(), buffer.size());
  if (n > 0) return buffer.first(static_cast<std::size_t>(n));
  if (n < 0 && (errno == EINTR || errno == EAGAIN)) return {};
  // End of input: the terminal window closed or the link to it dropped.
  throw RunEnded("the terminal has gone");
}

void TerminalPlatform::throw_if_ended() const {
  if (signal_state::end_requested) throw RunEnded("the run was ended by SIGTERM or SIGHUP");
}

}  // namespace fylo::console
