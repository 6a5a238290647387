// The in-memory platform that tests drive.
#include "console/virtual_platform.h"

namespace fylo::console {

void VirtualPlatform::add_keys(std::string_view keys) {
  // Keys join the end of the queue one byte each, so an extended key takes two read_key calls.
  for (char c : keys) keys_.push_back(static_cast<std::uint8_t>(c));
}

int VirtualPlatform::read_key(const ScreenBuffer&) {
  // Counted before either throw, so key_waits() includes the wait that ends the run.
  ++key_waits_;
  if (ended_) throw RunEnded("ended during long work");
  if (keys_.empty()) throw RunEnded("the key script ran out");
  const int k = keys_.front();
  keys_.pop_front();
  return k;
}

bool VirtualPlatform::key_waiting(const ScreenBuffer&) {
  if (ended_) throw RunEnded("ended during long work");
  return polls_see_keys_ && !keys_.empty();
}

bool VirtualPlatform::keep_going(const ScreenBuffer&) {
  // The flag latches: adding keys or turning the option off afterwards does not bring the run
  // back.
  if (signal_when_keys_run_out_ && keys_.empty()) ended_ = true;
  return !ended_;
}

namespace keys {
// Built from a count and a character because the literal "\0" would convert to an empty string. A
// scan code of 59 gives the two bytes 0 and 59.
std::string extended(int scan) { return std::string(1, '\0') + static_cast<char>(scan); }
// Filled during static initialization, so a namespace-scope object in another source file must not
// build its script from these: it may be initialized first.
const std::string F1 = extended(key::kF1), F2 = extended(key::kF2), F3 = extended(key::kF3),
                  F4 = extended(key::kF4), F5 = extended(key::kF5), F6 = extended(key::kF6),
                  F7 = extended(key::kF7), F8 = extended(key::kF8), F9 = extended(key::kF9),
                  F10 = extended(key::kF10);
const std::string Up = extended(key::kUp), Down = extended(key::kDown),
                  Left = extended(key::kLeft), Right = extended(key::kRight),
                  Home = extended(key::kHome), End = extended(key::kEnd),
                  PgUp = extended(key::kPgUp), PgDn = extended(key::kPgDn),
                  Ins = extended(key::kIns), Del = extended(key::kDel);
const std::string CtrlPgUp = extended(key::kCtrlPgUp), CtrlPgDn = extended(key::kCtrlPgDn),
                  ShiftTab = extended(key::kShiftTab);
const std::string CtrlF1 = extended(key::kCtrlF1), CtrlF4 = extended(key::kCtrlF4),
                  ShiftF8 = extended(key::kShiftF8), AltF4 = extended(key::kAltF4);
}  // namespace keys

}  // namespace fylo::console
