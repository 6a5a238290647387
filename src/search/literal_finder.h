// Finding a string of folded characters in raw record text, letters in
// either case, without making a folded copy of the text: the card text's
// folding maps only A-Z and 0xC1-0xDA, each onto the byte 0x20 above it, so
// a folded letter has two raw forms and any other byte one. The scan looks
// for the three rarest characters of the string at their distances, sixteen
// text positions at a time, and compares the whole string only there (a
// string of three characters or fewer is found by the look alone). The text
// ends at its first zero byte.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "search/search_limits.h"

namespace fylo::search {

class LiteralFinder {
 public:
  LiteralFinder() = default;  // finds nothing
  // literal: folded characters, as a parsed sub-key holds them; one that
  // holds a capital (which no folded text holds) is never found.
  explicit LiteralFinder(std::span<const std::uint8_t> literal);

  std::size_t size() const { return size_; }
  // The first position p in [from, to), before the first zero byte there,
  // with the literal wholly in [p, to); to when there is none.
  const std::uint8_t* find(const std::uint8_t* from, const std::uint8_t* to) const;

 private:
  // Whether the literal stands at p (its size() bytes are readable).
  bool stands_at(const std::uint8_t* p) const;
  // The vector scans (literal_finder.cpp): a block of places at a time.
  template <class Lanes>
  const std::uint8_t* scan(const Lanes& lanes, const std::uint8_t* p, const std::uint8_t* last,
                           const std::uint8_t* to) const;
  const std::uint8_t* scan_wide(const std::uint8_t* p, const std::uint8_t* last, const std::uint8_t* to) const;

  std::array<std::uint8_t, kMaxSubKeyLength> folded_{};
  // 0x20 where the character is a letter: the bit that tells its two forms
  // apart, set in both by or-ing it in.
  std::array<std::uint8_t, kMaxSubKeyLength> case_bit_{};
  std::size_t size_ = 0;
  bool never_ = true;
  // The characters looked for first: the rarest three in ordinary text (or
  // as many as there are, the last repeated).
  std::array<std::size_t, 3> anchors_{};
  // The anchors are every character.
  bool anchors_all_ = true;
  bool wide_ = false;  // the machine has AVX2
};

}  // namespace fylo::search
