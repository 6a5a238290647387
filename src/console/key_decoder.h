// Terminal input bytes to the PC key stream. Pure logic: the terminal
// platform feeds it what it has read, and it says how many bytes one key took
// and which PC codes that key gives. Terminals send keys as ASCII, UTF-8 and
// escape sequences (xterm, rxvt, tmux and the Linux console each their own);
// the program expects what the PC keyboard BIOS gave: a byte for a plain key,
// 0 and a scan code for an extended one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace fylo::console {

// Bytes of terminal input with a meaning of their own. CAN and SUB cancel a
// control string or sequence; ESC \ (ST) ends a control string.
namespace input_byte {
inline constexpr std::uint8_t kEsc = 0x1B, kBel = 0x07, kCancel = 0x18, kSubstitute = 0x1A;
inline constexpr std::uint8_t kTerminatorFinal = '\\';
}  // namespace input_byte

struct Decoded {
  enum Status { kComplete, kNeedMore };
  Status status = kComplete;
  // Bytes of the input that the key took; 0 only with kNeedMore.
  std::size_t consumed = 0;
  // The PC key stream for it: one code, or 0 and a scan code; empty for input
  // that is no key Fylo knows (a mouse report, F11, malformed UTF-8).
  std::vector<int> codes;
  // A character the PC cannot type (not in code page 437, or bad UTF-8).
  bool bell = false;
  // Set when no_more_coming cut a control sequence or string short: the
  // bytes that are still to come belong to it, not to the keys after it.
  enum Unfinished { kNothing, kSequence, kString };
  Unfinished unfinished = kNothing;
};

// Decodes the first key in `pending`. kNeedMore means the bytes may be the
// start of a longer sequence: call again with more input, or with
// `no_more_coming` once the Esc delay has passed with nothing further, which
// settles the matter (a lone ESC is then the Esc key). With `no_more_coming`
// set and input present, the result is always kComplete with consumed >= 1.
Decoded decode_key(std::span<const std::uint8_t> pending, bool no_more_coming);

// The PC key stream of Alt held with the key that gave `codes`: Alt-letter
// and Alt-digit for a letter or digit, Alt-F1 .. Alt-F10 for a function key;
// other keys as they are.
std::vector<int> with_alt(const std::vector<int>& codes);

}  // namespace fylo::console
