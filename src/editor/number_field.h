// Numbers in numeric fields: whether a field's text is a number, and the
// number rewritten in the field's own form. The digits are kept as typed,
// however many there are; no number passes through a binary float.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace fylo::editor {

inline constexpr int kMaxNumberWidth = 99;
inline constexpr int kMaxNumberDecimals = 99;

// True when the text (up to its NUL) is one decimal number with blanks
// around it at most: an optional sign, digits with at most one point, and
// at least one digit.
bool is_number(std::span<const std::uint8_t> text);

// The number at the start of the text (0 when there is none) with that many
// decimals, rounded half away from zero, right-aligned in width characters;
// longer than width when it does not fit.
std::string format_number(std::span<const std::uint8_t> text, int width, int decimals);

// Replaces the number at the start of text by format_number's form, cut to
// the width and ended with a NUL (text needs width + 1 bytes). A text whose
// first width characters are all blanks or control characters is left as
// it is.
void format_number_field(std::span<std::uint8_t> text, int width, int decimals);

}  // namespace fylo::editor
