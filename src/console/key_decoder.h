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
};

// Decodes the first key in `pending`. kNeedMore means the bytes may be the
// start of a longer sequence: call again with more input, or with
// `no_more_coming` once the Esc delay has passed with nothing further, which
// settles the matter (a lone ESC is then the Esc key). With `no_more_coming`
// set and input present, the result is always kComplete with consumed >= 1.
Decoded decode_key(std::span<const std::uint8_t> pending, bool no_more_coming);

}  // namespace fylo::console
