// Formatting numeric fields, digit by digit.
#include "editor/number_field.h"

#include <algorithm>
#include <cstddef>

namespace fylo::editor {
namespace {

// Parses the decimal number in a field's text into two strings of digits, then rounds and lays it
// out by working on those strings. read_decimal serves both is_number, which lets only spaces
// follow the number, and format_number, whose result format_number_field writes back over the
// field's bytes. Text ends at its first NUL or at the end of the span.
bool is_digit(std::uint8_t b) { return b >= '0' && b <= '9'; }
bool is_blank(std::uint8_t b) { return b == ' ' || (b >= '\t' && b <= '\r'); }

struct Decimal {
  bool negative = false;
  std::string integer;   // the digits before the point
  std::string fraction;  // the digits after it
  std::size_t end = 0;   // where the number ends in the text
  bool has_digits() const { return !integer.empty() || !fraction.empty(); }
};

std::size_t text_size(std::span<const std::uint8_t> text) {
  return static_cast<std::size_t>(std::find(text.begin(), text.end(), 0) - text.begin());
}

// The number at the start of text, after leading blanks.
Decimal read_decimal(std::span<const std::uint8_t> text) {
  const std::size_t n = text_size(text);
  Decimal d;
  std::size_t p = 0;
  while (p < n && is_blank(text[p])) ++p;
  if (p < n && (text[p] == '-' || text[p] == '+')) d.negative = text[p++] == '-';
  while (p < n && is_digit(text[p])) d.integer += static_cast<char>(text[p++]);
  // The point is taken in even when no digit follows, so "5." is a number ending past its point,
  // while "." alone fails for want of digits.
  if (p < n && text[p] == '.') {
    ++p;
    while (p < n && is_digit(text[p])) d.fraction += static_cast<char>(text[p++]);
  }
  d.end = p;
  return d;
}

// Adds one to the last digit of a string of digits; true when a carry is left.
bool increment(std::string& digits) {
  for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
    if (*it != '9') {
      ++*it;
      return false;
    }
    *it = '0';
  }
  // Reached when all digits were 9 and are now 0, and also for an empty string: with no decimals
  // kept, the carry passes straight on to the integer.
  return true;
}

}  // namespace

bool is_number(std::span<const std::uint8_t> text) {
  const std::size_t n = text_size(text);
  const Decimal d = read_decimal(text);
  if (!d.has_digits()) return false;
  for (std::size_t p = d.end; p < n; ++p)
    if (text[p] != ' ') return false;
  return true;
}

std::string format_number(std::span<const std::uint8_t> text, int width, int decimals) {
  width = std::clamp(width, 0, kMaxNumberWidth);
  const std::size_t places = static_cast<std::size_t>(std::clamp(decimals, 0, kMaxNumberDecimals));
  Decimal d = read_decimal(text);
  std::string integer = d.integer.empty() ? "0" : d.integer;
  std::string fraction = d.fraction;
  const bool round_up = fraction.size() > places && fraction[places] >= '5';
  fraction.resize(places, '0');
  // 9.96 with one decimal: the dropped 6 rounds up, "9" turns to "0" and carries, the integer "9"
  // does the same, and the inserted 1 gives 10.0.
  if (round_up && increment(fraction) && increment(integer)) integer.insert(integer.begin(), '1');
  // The bound of size - 1 keeps one zero when the integer is all zeros.
  integer.erase(0, std::min(integer.find_first_not_of('0'), integer.size() - 1));
  std::string number = integer;
  if (places > 0) number += '.' + fraction;
  // Tested after rounding, so that -0.004 with two decimals gives 0.00 without a sign.
  const bool zero = number.find_first_not_of("0.") == std::string::npos;
  if (d.negative && !zero) number.insert(number.begin(), '-');
  if (number.size() < static_cast<std::size_t>(width))
    number.insert(0, static_cast<std::size_t>(width) - number.size(), ' ');
  return number;
}

void format_number_field(std::span<std::uint8_t> text, int width, int decimals) {
  if (text.empty()) return;
  width = std::clamp(width, 0, std::min(kMaxNumberWidth, static_cast<int>(text.size()) - 1));
  const std::size_t w = static_cast<std::size_t>(width);
  std::size_t len = 0;
  while (len < w && text[len] != 0) ++len;
  if (std::all_of(text.begin(), text.begin() + len, [](std::uint8_t b) { return b <= ' '; })) return;
  const std::string number = format_number(text, width, decimals);
  // The number has at least w characters because format_number pads to the same width; a longer
  // one loses its last characters here.
  std::copy_n(number.begin(), w, text.begin());
  text[w] = 0;
}

}  // namespace fylo::editor
