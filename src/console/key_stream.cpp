// Waiting for keys to arrive whole, and dropping the rest of what could not.
#include "console/key_stream.h"

#include <algorithm>

namespace fylo::console {
namespace {

using namespace input_byte;

bool parameter_or_intermediate(std::uint8_t b) { return b >= 0x20 && b <= 0x3F; }
bool final_byte(std::uint8_t b) { return b >= 0x40 && b <= 0x7E; }

}  // namespace

// Where the rest of a sequence or string cut short goes.
KeyStream::Mode KeyStream::mode_after(Decoded::Unfinished unfinished) {
  switch (unfinished) {
    case Decoded::kSequence: return Mode::kInSequence;
    case Decoded::kString: return Mode::kInString;
    case Decoded::kNothing: break;
  }
  return Mode::kKeys;
}

int KeyStream::take(std::span<const std::uint8_t> bytes, Time now, std::deque<int>& codes) {
  int bells = 0;
  // What was due before these bytes came is settled without them.
  if (const auto due = deadline(); due && now >= *due) decode(true, codes, bells);
  if (!bytes.empty()) {
    if (mode_ != Mode::kKeys && now - last_input_ >= kGuard) mode_ = Mode::kKeys;
    pending_.insert(pending_.end(), bytes.begin(), bytes.end());
    last_input_ = now;
  }
  decode(false, codes, bells);
  return bells;
}

std::optional<KeyStream::Time> KeyStream::deadline() const {
  if (!waiting_) return std::nullopt;
  // Esc pressed once or twice settles soon; a sequence under way is surely
  // no Esc key and may take its time.
  const bool only_esc = mode_ == Mode::kKeys &&
                        std::all_of(pending_.begin(), pending_.end(), [](std::uint8_t b) { return b == kEsc; });
  return last_input_ + (only_esc ? kEscDelay : kSequenceDelay);
}

void KeyStream::clear() {
  pending_.clear();
  mode_ = Mode::kKeys;
  waiting_ = false;
  alt_prefix_ = false;
}

void KeyStream::decode(bool settle, std::deque<int>& codes, int& bells) {
  waiting_ = false;
  while (!pending_.empty()) {
    if (mode_ == Mode::kInSequence) {
      drop_sequence_rest();
      continue;
    }
    if (mode_ == Mode::kInString) {
      if (!drop_string_rest(settle)) break;
      continue;
    }
    if (mode_ == Mode::kAfterEsc) {
      if (!drop_after_esc(settle)) break;
      if (mode_ != Mode::kKeys) continue;
    }
    const Decoded d = decode_key(pending_, settle);
    if (d.status == Decoded::kNeedMore) {
      waiting_ = true;
      return;
    }
    const bool lone_esc = pending_.size() == 1 && pending_[0] == kEsc;
    drop(d.consumed);
    bells += d.bell;
    emit(d.codes, codes);
    mode_ = lone_esc ? Mode::kAfterEsc : mode_after(d.unfinished);
  }
  waiting_ = !pending_.empty();
}

// After an ESC taken as the Esc key, a [ or an O that goes on as a sequence
// is the rest of a key whose ESC came too early. An O with nothing after it
// that fits is the letter O.
bool KeyStream::drop_after_esc(bool settle) {
  mode_ = Mode::kKeys;
  if (pending_[0] != '[' && pending_[0] != 'O') return true;
  std::vector<std::uint8_t> sequence{kEsc};
  sequence.insert(sequence.end(), pending_.begin(), pending_.end());
  const Decoded d = decode_key(sequence, settle);
  if (d.status == Decoded::kNeedMore) {
    mode_ = Mode::kAfterEsc;
    return false;
  }
  const bool letter_o = pending_[0] == 'O' && d.consumed == 2;
  if (letter_o) return true;
  drop(d.consumed - 1);
  mode_ = mode_after(d.unfinished);
  return true;
}

// Parameter and intermediate bytes up to the final byte; any other byte
// ends the sequence and starts the next key.
void KeyStream::drop_sequence_rest() {
  const auto end = std::find_if_not(pending_.begin(), pending_.end(), parameter_or_intermediate);
  const bool ended = end != pending_.end();
  const bool by_final = ended && final_byte(*end);
  drop(static_cast<std::size_t>(end - pending_.begin()) + (by_final ? 1 : 0));
  if (ended) mode_ = Mode::kKeys;
}

// Up to BEL or ESC \, or CAN or SUB; an ESC that is no terminator starts the
// next key. False while an ESC at the end may be the start of ESC \.
bool KeyStream::drop_string_rest(bool settle) {
  for (std::size_t i = 0; i < pending_.size(); ++i) {
    const std::uint8_t b = pending_[i];
    if (b == kBel || b == kCancel || b == kSubstitute) {
      drop(i + 1);
      mode_ = Mode::kKeys;
      return true;
    }
    if (b != kEsc) continue;
    if (i + 1 == pending_.size()) {
      // The terminator's ESC, its backslash yet to come.
      drop(settle ? i + 1 : i);
      return settle;
    }
    drop(pending_[i + 1] == kTerminatorFinal ? i + 2 : i);
    mode_ = Mode::kKeys;
    return true;
  }
  pending_.clear();
  return true;
}

void KeyStream::drop(std::size_t count) {
  pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(count));
}

void KeyStream::emit(const std::vector<int>& key, std::deque<int>& codes) {
  if (key.empty()) return;  // no key: a prefix waits on
  const bool prefix = key.size() == 1 && key[0] == kAltPrefix;
  if (!alt_prefix_ && prefix) {
    alt_prefix_ = true;
    return;
  }
  const std::vector<int> taken = alt_prefix_ && !prefix ? with_alt(key) : key;
  alt_prefix_ = false;
  codes.insert(codes.end(), taken.begin(), taken.end());
}

}  // namespace fylo::console
