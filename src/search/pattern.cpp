// Compiling sub-keys and matching them against field text.
//
// Matching at one position is defined recursively: a repeated item takes
// its longest run and then, from the furthest position back, asks the rest
// of the sub-key to match there, the first success giving the result. What
// "the rest of the sub-key from item k at text position t" consumes depends
// on nothing else, so it is computed for every t at once, one pass per
// item from the last back to the first.
#include "search/pattern.h"

#include <algorithm>
#include <cstring>
#include <string_view>
#include <utility>

namespace fylo::search {
namespace {

constexpr std::uint8_t kAnyOne = '?';
constexpr std::uint8_t kZeroOrMoreOperator = '*';
constexpr std::uint8_t kOneOrMoreOperator = '+';
constexpr std::uint8_t kEscape = '\\';
constexpr std::int16_t kNoMatch = -1;
constexpr std::size_t kRowSize = kMaxMatchText + 1;

using Row = std::array<std::int16_t, kRowSize>;

std::span<const std::uint8_t> looked_at(std::span<const std::uint8_t> text) {
  return text.first(std::min(text.size(), kMaxMatchText));
}

}  // namespace

Pattern::Pattern(std::span<const std::uint8_t> sub_key) {
  const std::size_t n = std::min(sub_key.size(), kMaxSubKeyLength);
  std::size_t i = 0;
  while (i < n) {
    Item item;
    const std::uint8_t p = sub_key[i];
    bool may_repeat = true;
    if (p == kAnyOne) {
      // "?*" is this wildcard followed by a run of any characters.
      item.any = true;
      may_repeat = false;
      ++i;
    } else if (p == kEscape && i + 1 < n) {
      item.ch = sub_key[i + 1];
      i += 2;
    } else if (p == kZeroOrMoreOperator || p == kOneOrMoreOperator) {
      item.any = true;
      item.repeat = p == kZeroOrMoreOperator ? Repeat::kZeroOrMore : Repeat::kOneOrMore;
      may_repeat = false;
      ++i;
    } else {
      item.ch = p;  // a "\" that ends the sub-key stands for itself
      ++i;
    }
    if (may_repeat && i < n && (sub_key[i] == kZeroOrMoreOperator || sub_key[i] == kOneOrMoreOperator)) {
      item.repeat = sub_key[i] == kZeroOrMoreOperator ? Repeat::kZeroOrMore : Repeat::kOneOrMore;
      ++i;
    }
    if (item.any && item.repeat == Repeat::kOnce) {
      // At the end of the text a "?" and every "?" right after it match
      // nothing, provided the sub-key ends there.
      item.may_end = std::all_of(sub_key.begin() + static_cast<std::ptrdiff_t>(i),
                                 sub_key.begin() + static_cast<std::ptrdiff_t>(n),
                                 [](std::uint8_t c) { return c == kAnyOne; });
    }
    const bool plain = item.plain_once();
    if (!plain) literal_only_ = false;
    if (plain && (count_ == 0 || !items_[count_ - 1].plain_once()))
      pieces_[piece_count_++] = {static_cast<std::uint8_t>(count_), 0};
    if (plain) ++pieces_[piece_count_ - 1].length;
    literal_[count_] = item.ch;
    items_[count_++] = item;
  }
  measure_gaps();
}

void Pattern::measure_gaps() {
  decided_by_pieces_ = count_ > 0 && items_[count_ - 1].plain_once();
  std::size_t piece = 0;
  std::uint8_t gap = 0;
  bool open = false;  // a repetition in the gap: no upper bound
  for (std::size_t i = 0; i < count_; ++i) {
    const Item& item = items_[i];
    if (item.plain_once()) {
      if (i > 0 && items_[i - 1].plain_once()) continue;
      pieces_[piece].gap = gap;
      if (piece > 0 && !open) decided_by_pieces_ = false;
      ++piece;
      gap = 0;
      open = false;
      continue;
    }
    // Every item but a "*" repetition takes a character at least.
    if (item.repeat != Repeat::kZeroOrMore) ++gap;
    if (item.repeat != Repeat::kOnce) open = true;
    if (!item.any) decided_by_pieces_ = false;
  }
}

void Pattern::solve(std::span<const std::uint8_t> text, std::size_t first,
                    std::span<std::int16_t> value) const {
  const std::size_t n = text.size();
  const std::uint8_t* const chars = text.data();
  Row rest_row;
  Row current_row;
  // rest[t]: what the items after the current one consume from t, or -1.
  std::int16_t* rest = rest_row.data();
  std::int16_t* current = current_row.data();
  // Past the last item the pattern has matched and consumes nothing more.
  std::fill(rest + first, rest + n + 1, std::int16_t{0});
  if (count_ == 0) {
    std::copy(rest + first, rest + n + 1, value.begin() + static_cast<std::ptrdiff_t>(first));
    return;
  }
  for (std::size_t k = count_; k-- > 0;) {
    const Item item = items_[k];
    if (item.plain_once()) {
      // A run of single literals is one pass: the text holds all of them
      // from t on, and the rest matches after them.
      std::size_t start = k;
      while (start > 0 && items_[start - 1].plain_once()) --start;
      const std::size_t length = k - start + 1;
      const std::uint8_t* const piece = literal_.data() + start;
      std::int16_t* const v = start == 0 ? value.data() : current;
      v[n] = kNoMatch;
      for (std::size_t t = first; t < n; ++t) {
        const bool fits = chars[t] == piece[0] && t + length <= n && rest[t + length] >= 0 &&
                          std::memcmp(chars + t, piece, length) == 0;
        v[t] = fits ? static_cast<std::int16_t>(rest[t + length] + static_cast<std::int16_t>(length)) : kNoMatch;
      }
      k = start;
      std::swap(rest, current);
      continue;
    }
    std::int16_t* const v = k == 0 ? value.data() : current;
    if (item.repeat == Repeat::kOnce) {  // a lone "?": any one character
      v[n] = item.may_end ? std::int16_t{0} : kNoMatch;
      for (std::size_t t = first; t < n; ++t)
        v[t] = rest[t + 1] >= 0 ? static_cast<std::int16_t>(rest[t + 1] + 1) : kNoMatch;
    } else {
      // Going down from the end, `best` is the furthest position of the
      // run that covers t (from t up to where the run ends) at which the
      // rest consumes something: the position a backing-off run tries first
      // that succeeds. A literal's run ends where the text differs from it;
      // a wildcard's runs to the end of the text.
      const bool one_or_more = item.repeat == Repeat::kOneOrMore;
      std::ptrdiff_t best = rest[n] > 0 ? static_cast<std::ptrdiff_t>(n) : -1;
      v[n] = one_or_more || best < 0 ? kNoMatch : rest[n];
      for (std::size_t t = n; t-- > first;) {
        const bool fits = item.any || chars[t] == item.ch;
        // "+" takes one character first, so its run starts after t.
        const std::ptrdiff_t before = fits ? best : -1;
        if (!fits) best = -1;
        if (best < 0 && rest[t] > 0) best = static_cast<std::ptrdiff_t>(t);
        const std::ptrdiff_t y = one_or_more ? before : best;
        v[t] = y >= 0 ? static_cast<std::int16_t>(y - static_cast<std::ptrdiff_t>(t) + rest[y]) : kNoMatch;
      }
    }
    std::swap(rest, current);
  }
}

int Pattern::match_at(std::span<const std::uint8_t> text, std::size_t t) const {
  text = looked_at(text);
  if (t > text.size() || count_ == 0) return 0;
  if (literal_only_) {
    return count_ <= text.size() - t && std::memcmp(text.data() + t, literal_.data(), count_) == 0
               ? static_cast<int>(count_)
               : 0;
  }
  Row value;
  solve(text, t, value);
  return std::max<int>(value[t], 0);
}

int Pattern::find_in(std::span<const std::uint8_t> text) const {
  text = looked_at(text);
  if (count_ == 0) return -1;
  if (literal_only_) {
    // A sub-key is short: looking for its first character and comparing
    // the rest there beats the general string search on record text.
    const std::string_view haystack(reinterpret_cast<const char*>(text.data()), text.size());
    const std::size_t at = haystack.find(std::string_view(reinterpret_cast<const char*>(literal_.data()), count_));
    return at == std::string_view::npos ? -1 : static_cast<int>(at);
  }
  // A match can start only where the pattern's leading plain characters
  // stand, and needs every plain piece after them in order: a text without
  // them needs no further look.
  const std::string_view haystack(reinterpret_cast<const char*>(text.data()), text.size());
  std::size_t first = 0;
  std::size_t after = 0;
  for (std::size_t k = 0; k < piece_count_; ++k) {
    const Piece piece = pieces_[k];
    const std::size_t at = haystack.find(
        std::string_view(reinterpret_cast<const char*>(literal_.data()) + piece.first, piece.length), after);
    if (at == std::string_view::npos) return -1;
    if (k == 0 && piece.first == 0) first = at;
    after = at + piece.length;
  }
  Row value;
  solve(text, first, value);
  for (std::size_t t = first; t <= text.size(); ++t)
    if (value[t] > 0) return static_cast<int>(t);
  return -1;
}

int match_pattern(std::span<const std::uint8_t> text, std::size_t t, std::span<const std::uint8_t> sub_key) {
  return Pattern(sub_key).match_at(text, t);
}

int find_pattern(std::span<const std::uint8_t> text, std::span<const std::uint8_t> sub_key) {
  return Pattern(sub_key).find_in(text);
}

}  // namespace fylo::search
