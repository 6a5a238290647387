// How a record's text is encoded: the bytes with a meaning of their own, and
// the limits that every reader of a record keeps to.
//
//   byte 0 = 5     margin prefix: bytes 1 and 2 are the record's own left and
//                  right margins (0-based columns); the text proper starts at 3
//   13             hard line end (end of a paragraph)
//   10             soft line end (a line broken by word wrap)
//   18             field separator; the editor writes a 13 right after it
//   0x95 / 0xA2    bold on / off
//   0x97 / 0xA3    underline on / off
//   0              end of the text
//
// Every other byte, 0x80-0xFF included, is a character.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace fylo::storage {

inline constexpr std::uint8_t kMarginPrefix = 5;
inline constexpr std::size_t kMarginPrefixLength = 3;
inline constexpr std::uint8_t kHardLineEnd = 13;
inline constexpr std::uint8_t kSoftLineEnd = 10;
inline constexpr std::uint8_t kFieldSeparator = 18;
inline constexpr std::uint8_t kBoldOn = 0x95;
inline constexpr std::uint8_t kBoldOff = 0xA2;
inline constexpr std::uint8_t kUnderlineOn = 0x97;
inline constexpr std::uint8_t kUnderlineOff = 0xA3;
inline constexpr std::uint8_t kTextEnd = 0;

// No operation examines more than this many bytes of a record.
inline constexpr std::size_t kMaxTextLength = 4800;
// The shared record buffer: a record and room for what follows its text.
inline constexpr std::size_t kRecordBufferSize = 5000;

// The length of the text including its zero byte, at most kMaxTextLength
// (and at most text.size()).
std::size_t text_length(std::span<const std::uint8_t> text);

// Where the text proper begins: after the margin prefix when there is one.
inline std::size_t text_start(std::span<const std::uint8_t> text) {
  return !text.empty() && text[0] == kMarginPrefix ? kMarginPrefixLength : 0;
}

// True when the text holds no more than hard line ends: what a foreign
// file's end leaves after its last delimiter.
inline bool nothing_but_line_ends(std::span<const std::uint8_t> text) {
  for (std::size_t p = text_start(text); p < text.size() && text[p] != kTextEnd; ++p)
    if (text[p] != kHardLineEnd) return false;
  return true;
}

}  // namespace fylo::storage
