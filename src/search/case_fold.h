// Case folding for keys and record text. Matching folds letters exactly as
// the signature hash does, so that a key typed in capitals finds the same
// records through the index as by reading them; unlike the hash, it keeps
// blanks and control bytes, which are ordinary characters of a sub-key.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "index/signature.h"

namespace fylo::search {

constexpr std::uint8_t fold_case(std::uint8_t c) {
  const std::uint8_t folded = index::fold_character(c);
  return folded == 0 ? c : folded;
}

inline constexpr std::array<std::uint8_t, 256> kCaseFold = [] {
  std::array<std::uint8_t, 256> table{};
  for (int c = 0; c < 256; ++c) table[static_cast<std::size_t>(c)] = fold_case(static_cast<std::uint8_t>(c));
  return table;
}();

namespace detail {
// The same folding as kCaseFold, written as arithmetic so that a loop over
// a whole record becomes vector code; checked against it for every byte.
constexpr std::uint8_t fold_case_arithmetic(std::uint8_t c) {
  const bool capital = static_cast<std::uint8_t>(c - 0x41) < 26 || static_cast<std::uint8_t>(c - 0xC1) < 26;
  return static_cast<std::uint8_t>(c + (capital ? 32 : 0));
}
constexpr bool folds_agree() {
  for (int c = 0; c < 256; ++c)
    if (fold_case_arithmetic(static_cast<std::uint8_t>(c)) != kCaseFold[static_cast<std::size_t>(c)]) return false;
  return true;
}
static_assert(folds_agree(), "the fast folding must be the signature's folding");
}  // namespace detail

// Folds n bytes of in into out; the two do not overlap.
inline void fold_text(const std::uint8_t* __restrict in, std::size_t n, std::uint8_t* __restrict out) {
  for (std::size_t i = 0; i < n; ++i) out[i] = detail::fold_case_arithmetic(in[i]);
}

}  // namespace fylo::search
