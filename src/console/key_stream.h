// Terminal input over time: the bytes read, when they came, and the PC key
// codes they give. decode_key reads one key from bytes at hand; this decides
// how long to wait for the rest of one, and what to make of bytes that come
// after a wait ran out.
//
// - A lone ESC is the Esc key once nothing has followed it for kEscDelay,
//   short enough to feel immediate, long enough for a key's sequence to
//   arrive whole over ssh or a serial line.
// - A sequence or string under way (ESC [ 1, ESC ] 0;title) waits kSequenceDelay.
// - What comes within kGuard after such a wait ran out and can only be the
//   rest of the sequence (the [ A of a cursor key after its ESC was taken as
//   Esc, a title's text after its start was dropped) is dropped too, so its
//   letters never reach a menu as commands. A control string is dropped to
//   its terminator whatever its length.
// - Ctrl-A is a prefix for terminals without Alt: Ctrl-A and then a key is
//   Alt and that key (Ctrl-A 1 is Alt-1, Ctrl-A F4 is Alt-F4); Ctrl-A twice
//   types Ctrl-A.
#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <optional>
#include <span>
#include <vector>

#include "console/key_decoder.h"

namespace fylo::console {

class KeyStream {
 public:
  using Clock = std::chrono::steady_clock;
  using Time = Clock::time_point;

  static constexpr std::chrono::milliseconds kEscDelay{100};
  static constexpr std::chrono::milliseconds kSequenceDelay{500};
  static constexpr std::chrono::milliseconds kGuard{1000};
  static constexpr std::uint8_t kAltPrefix = 0x01;  // Ctrl-A

  // Takes the bytes read at `now` (none when called at a deadline) and
  // appends to `codes` the PC key codes of every key complete by then, a
  // wait that has run out counting as settled. Returns the number of
  // characters that cannot be typed (for the bell).
  int take(std::span<const std::uint8_t> bytes, Time now, std::deque<int>& codes);
  // When take must run again if no more input comes; none when nothing waits.
  std::optional<Time> deadline() const;
  // Forgets all input and every wait (input dropped unread).
  void clear();

 private:
  // What the next bytes are taken for.
  enum class Mode {
    kKeys,
    kAfterEsc,    // an ESC was taken as the Esc key: [ or O may be the rest of its key
    kInSequence,  // the start of a control sequence was dropped: its rest goes too
    kInString,    // the start of a control string was dropped: up to its terminator
  };

  static Mode mode_after(Decoded::Unfinished unfinished);
  // Decodes the pending bytes; `settle`: nothing more is coming for them.
  void decode(bool settle, std::deque<int>& codes, int& bells);
  // False while the rest may still come.
  bool drop_after_esc(bool settle);
  void drop_sequence_rest();
  bool drop_string_rest(bool settle);
  void drop(std::size_t count);
  void emit(const std::vector<int>& key, std::deque<int>& codes);

  std::vector<std::uint8_t> pending_;
  Time last_input_{};
  Mode mode_ = Mode::kKeys;
  bool waiting_ = false;     // the pending bytes may still grow into a key
  bool alt_prefix_ = false;  // Ctrl-A came: the next key is taken with Alt
};

}  // namespace fylo::console
