// The key codes, in one table. get_key returns a key as one code, or as 0
// followed by the scan code of an extended key; the two groups share numbers
// (F1's scan code is ';'), so which group a code is in depends on that 0.
// The terminal's input is decoded to these codes, the virtual platform's
// named keys are made from them, and every reader of keys compares with them.
#pragma once

namespace fylo::console::key {

enum Code : int {
  // Keys that come as one code. Ctrl-A ... Ctrl-Z are 1-26 (Ctrl-C is a key).
  kCtrlC = 3,
  kBackspace = 8,
  kTab = 9,
  kCtrlEnter = 10,
  kEnter = 13,
  kEsc = 27,

  // Scan codes of the extended keys, after a 0.
  kShiftTab = 15,
  kF1 = 59, kF2, kF3, kF4, kF5, kF6, kF7, kF8, kF9, kF10,
  kHome = 71, kUp = 72, kPgUp = 73, kLeft = 75, kRight = 77, kEnd = 79,
  kDown = 80, kPgDn = 81, kIns = 82, kDel = 83,
  kShiftF1 = 84, kShiftF2, kShiftF3, kShiftF4, kShiftF5, kShiftF6, kShiftF7, kShiftF8, kShiftF9, kShiftF10,
  kCtrlF1 = 94, kCtrlF2, kCtrlF3, kCtrlF4, kCtrlF5, kCtrlF6, kCtrlF7, kCtrlF8, kCtrlF9, kCtrlF10,
  kAltF1 = 104, kAltF2, kAltF3, kAltF4, kAltF5, kAltF6, kAltF7, kAltF8, kAltF9, kAltF10,
  kCtrlPgDn = 118,
  // Alt-1 ... Alt-9, Alt-0, Alt-minus, Alt-= (Esc then the key in a terminal).
  kAlt1 = 120, kAlt2, kAlt3, kAlt4, kAlt5, kAlt6, kAlt7, kAlt8, kAlt9, kAlt0, kAltMinus, kAltEquals,
  kCtrlPgUp = 132,
};

}  // namespace fylo::console::key
