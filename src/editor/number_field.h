// Rewriting the number typed into a numeric field in the field's own form.
#pragma once

#include <cstdint>
#include <span>

namespace fylo::editor {

inline constexpr int kMaxNumberWidth = 99;
inline constexpr int kMaxNumberDecimals = 99;

// Replaces the number at the start of text by the same number right-aligned
// in width characters with that many decimals, cut to the width and ended
// with a NUL (text needs width + 1 bytes). A text whose first width
// characters are all blanks or control characters is left as it is.
void format_number_field(std::span<std::uint8_t> text, int width, int decimals);

}  // namespace fylo::editor
