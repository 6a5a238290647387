// Formatting numeric fields.
#include "editor/number_field.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>

namespace fylo::editor {

void format_number_field(std::span<std::uint8_t> text, int width, int decimals) {
  if (text.empty()) return;
  width = std::clamp(width, 0, std::min(kMaxNumberWidth, static_cast<int>(text.size()) - 1));
  decimals = std::clamp(decimals, 0, kMaxNumberDecimals);

  const std::size_t w = static_cast<std::size_t>(width);
  std::size_t len = 0;
  while (len < w && text[len] != 0) ++len;
  if (std::all_of(text.begin(), text.begin() + len, [](std::uint8_t b) { return b <= ' '; })) return;

  // The number is read in full; only its formatted form is cut to the width.
  std::array<char, 512> digits{};
  std::size_t all = 0;
  while (all < text.size() && all + 1 < digits.size() && text[all] != 0) ++all;
  std::copy_n(text.begin(), all, digits.begin());
  // Text that holds no number reads as 0.
  const double value = std::strtod(digits.data(), nullptr);
  // Room for the largest double printed in full with 99 decimals.
  std::array<char, 512> formatted{};
  std::snprintf(formatted.data(), formatted.size(), "%*.*f", width, decimals, value);
  std::copy_n(formatted.begin(), w, text.begin());
  text[w] = 0;
}

}  // namespace fylo::editor
