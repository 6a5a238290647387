// The platform for tests: the screen stays in memory and keys come from a
// script. When the script runs out the run ends with RunEnded, so no test can
// hang at a key wait.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>

#include "console/key_codes.h"
#include "console/platform.h"

namespace fylo::console {

class VirtualPlatform : public Platform {
 public:
  VirtualPlatform() = default;
  explicit VirtualPlatform(std::string_view keys) { add_keys(keys); }

  // Keys as the PC key stream: plain bytes, and "\0" plus a scan code for an
  // extended key (see keys:: below).
  void add_keys(std::string_view keys);
  std::size_t keys_left() const { return keys_.size(); }

  int read_key(const ScreenBuffer& screen) override;
  // Typed-ahead keys are for the prompts they were written for, so a poll
  // does not see them unless a test asks for it (to interrupt a long run).
  bool key_waiting(const ScreenBuffer& screen) override;
  void show(const ScreenBuffer&) override { ++shows_; }
  // False once a signal has been asked for (see signal_when_keys_run_out);
  // the run then ends at the next key wait or poll.
  bool keep_going(const ScreenBuffer&) override;
  std::uint8_t shift_state() override { return shift_state_; }
  void bell() override { ++bells_; }

  void set_shift_state(std::uint8_t state) { shift_state_ = state; }
  void set_polls_see_keys(bool on) { polls_see_keys_ = on; }
  int bells() const { return bells_; }
  int key_waits() const { return key_waits_; }
  int shows() const { return shows_; }
  // A SIGTERM that comes during the long work after the last key: the work
  // hears of it at its next step.
  void signal_when_keys_run_out(bool on) { signal_when_keys_run_out_ = on; }

 private:
  std::deque<std::uint8_t> keys_;
  std::uint8_t shift_state_ = 0;
  bool polls_see_keys_ = false;
  int bells_ = 0;
  int key_waits_ = 0;
  int shows_ = 0;
  bool signal_when_keys_run_out_ = false;
  bool ended_ = false;  // the signal came
};

// Named keys for scripts: keys("FO" "CARDS\r") or keys("E" + F10 + Esc).
namespace keys {
std::string extended(int scan);
inline const std::string Enter(1, key::kEnter), Esc(1, key::kEsc), Tab(1, key::kTab),
    Backspace(1, key::kBackspace), CtrlEnter(1, key::kCtrlEnter);
extern const std::string F1, F2, F3, F4, F5, F6, F7, F8, F9, F10;
extern const std::string Up, Down, Left, Right, Home, End, PgUp, PgDn, Ins, Del;
extern const std::string CtrlPgUp, CtrlPgDn, ShiftTab;
extern const std::string CtrlF1, CtrlF4, ShiftF8, AltF4;  // editor commands
}  // namespace keys

}  // namespace fylo::console
