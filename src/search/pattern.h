// Sub-keys as patterns: "?" is any one character, a character followed by
// "*" or "+" stands for zero or more (one or more) of it, a "*" or "+" with no
// character of its own before it for a run of any characters, and "\" makes
// the next character literal. A match must consume at least one character of
// text, and so must the rest of a sub-key after a repetition operator: an
// empty sub-key and one that ends in "*" or "+" never match.
//
// A repetition takes the longest run it can and gives characters back one at
// a time until the rest of the sub-key matches. Tried literally, that is
// exponential in the number of operators (a key of thirty "*" and an x would
// never finish on a long record); the compiled pattern computes the same
// result for every text position at once, one pass per item.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "search/search_limits.h"

namespace fylo::search {

class Pattern {
 public:
  Pattern() = default;  // the empty sub-key
  explicit Pattern(std::span<const std::uint8_t> sub_key);

  // The number of text characters a match starting at position t consumes;
  // 0 when the pattern does not match there. The text ends where the span
  // ends; at most kMaxMatchText characters of it are looked at.
  int match_at(std::span<const std::uint8_t> text, std::size_t t) const;
  // The first position, from 0 up to and including the end of the text,
  // where the pattern matches; -1 when there is none.
  int find_in(std::span<const std::uint8_t> text) const;

  // The empty sub-key, which never matches.
  bool empty() const { return count_ == 0; }
  // A sub-key of single literals only: a match is that string.
  bool literal() const { return literal_only_ && count_ > 0; }
  // The runs of single literals that every match holds in this order, one
  // after the other (for a literal sub-key, the whole of it).
  std::size_t piece_count() const { return piece_count_; }
  std::span<const std::uint8_t> piece(std::size_t k) const {
    return std::span(literal_).subspan(pieces_[k].first, pieces_[k].length);
  }

 private:
  enum class Repeat : std::uint8_t { kOnce, kZeroOrMore, kOneOrMore };
  struct Item {
    std::uint8_t ch = 0;
    bool any = false;
    Repeat repeat = Repeat::kOnce;
    // For a lone "?": whether only "?" follow it in the sub-key, so that it
    // may match the end of the text.
    bool may_end = false;

    bool plain_once() const { return !any && repeat == Repeat::kOnce; }
  };

  // Fills value[t] for t in first..n: the characters consumed from t, or -1.
  void solve(std::span<const std::uint8_t> text, std::size_t first,
             std::span<std::int16_t> value) const;

  std::array<Item, kMaxSubKeyLength> items_{};
  std::size_t count_ = 0;
  // Every item a single literal: then the pattern is the plain string.
  bool literal_only_ = true;
  std::array<std::uint8_t, kMaxSubKeyLength> literal_{};
  // The runs of single literals between the wildcards and repetitions: a
  // match holds each of them, in this order and apart, so a text without
  // them needs no solving. A piece is its first item and its length.
  struct Piece {
    std::uint8_t first = 0;
    std::uint8_t length = 0;
  };
  std::array<Piece, kMaxSubKeyLength> pieces_{};
  std::size_t piece_count_ = 0;
};

// The count of characters consumed by a match of sub_key at position t of
// text, 0 for none.
int match_pattern(std::span<const std::uint8_t> text, std::size_t t, std::span<const std::uint8_t> sub_key);
// The first position of text where sub_key matches, or -1.
int find_pattern(std::span<const std::uint8_t> text, std::span<const std::uint8_t> sub_key);

}  // namespace fylo::search
