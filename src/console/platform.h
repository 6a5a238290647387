// The one interface between Fylo and the machine: what the PC's BIOS and
// MS-DOS did for screen and keyboard. The terminal platform realises it over
// ncursesw; the virtual platform realises it in memory for tests.
#pragma once

#include <cstdint>
#include <stdexcept>

#include "console/screen_buffer.h"

namespace fylo::console {

// Shift-state bits as the PC keyboard BIOS reports them.
inline constexpr std::uint8_t kScrollLockBit = 0x10;
inline constexpr std::uint8_t kNumLockBit = 0x20;
inline constexpr std::uint8_t kCapsLockBit = 0x40;

// Thrown by a platform when the run must end at a key wait: the virtual
// platform's key script ran out, or the terminal got SIGTERM or SIGHUP.
// The application catches it, closes its files as Quit does, and ends.
struct RunEnded : std::runtime_error {
  using std::runtime_error::runtime_error;
};

class Platform {
 public:
  virtual ~Platform() = default;

  // Shows the screen, then waits for one byte of the PC key stream: a plain
  // key's code, or 0 followed (on the next call) by an extended key's scan code.
  virtual int read_key(const ScreenBuffer& screen) = 0;
  // True when a key byte is waiting; shows the screen first, so a long
  // operation that polls also keeps the display current.
  virtual bool key_waiting(const ScreenBuffer& screen) = 0;
  // Shows the screen now: before work that may take a while (WAIT).
  virtual void show(const ScreenBuffer& screen) = 0;
  // For a long operation between two of its steps: shows the screen when it
  // has not been shown for a moment, so counters move, and says false once
  // the run must end (SIGTERM, SIGHUP), so that the operation stops where
  // its files are sound; the next key wait then ends the run. Keys typed
  // meanwhile stay for later. Cheap enough to call for every record.
  virtual bool keep_going(const ScreenBuffer& screen) = 0;
  // The NUM, CAPS and SCROLL lock bits; 0 where they cannot be read.
  virtual std::uint8_t shift_state() = 0;
  virtual void bell() = 0;
};

}  // namespace fylo::console
