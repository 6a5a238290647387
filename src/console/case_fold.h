// Case folding, in one place. ASCII folding (A-Z and a-z alone) serves key
// answers, menu letters, field kinds and file names on disk. Card text has
// a second alphabet as well: 0xC1-0xDA are the capitals of 0xE1-0xFA, and
// the signature hash, the search and typed file names fold both alphabets.
#pragma once

#include <cstdint>

namespace fylo::console {

// A capital and its small letter lie this far apart, in both alphabets.
inline constexpr int kCaseDistance = 'a' - 'A';

constexpr int ascii_upper(int c) { return c >= 'a' && c <= 'z' ? c - kCaseDistance : c; }
constexpr int ascii_lower(int c) { return c >= 'A' && c <= 'Z' ? c + kCaseDistance : c; }

// Written as unsigned distances, so that a loop over a record becomes vector code.
constexpr bool text_capital(std::uint8_t c) {
  return static_cast<std::uint8_t>(c - 'A') < 26 || static_cast<std::uint8_t>(c - 0xC1) < 26;
}
constexpr bool text_small(std::uint8_t c) {
  return static_cast<std::uint8_t>(c - 'a') < 26 || static_cast<std::uint8_t>(c - 0xE1) < 26;
}

constexpr std::uint8_t text_lower(std::uint8_t c) {
  return static_cast<std::uint8_t>(c + (text_capital(c) ? kCaseDistance : 0));
}
constexpr std::uint8_t text_upper(std::uint8_t c) {
  return text_small(c) ? static_cast<std::uint8_t>(c - kCaseDistance) : c;
}

}  // namespace fylo::console
