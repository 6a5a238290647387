// The pages of a reference: the first and the last page read from the start
// of the field, as the whole numbers of "123-129" are read (the second as
// -129, its sign dropped), and written whole, as a shortened range or as the
// first page only.
#include <cstdlib>
#include <optional>
#include <string>

#include "refman/bounded_text.h"
#include "refman/record_fields.h"
#include "refman/reference_parts.h"

namespace fylo::refman {
namespace {

// A page number never grows past this, so that no text of digits can
// overflow it.
constexpr long kLargestNumber = 999999999;

bool is_space(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool is_digit(char c) { return c >= '0' && c <= '9'; }

// One whole number from position i on, as "%d" reads it: white space
// skipped, an optional sign, at least one digit.
std::optional<long> read_number(std::string_view s, std::size_t& i) {
  std::size_t p = i;
  while (p < s.size() && is_space(s[p])) ++p;
  bool negative = false;
  if (p < s.size() && (s[p] == '-' || s[p] == '+')) negative = s[p++] == '-';
  if (p >= s.size() || !is_digit(s[p])) return std::nullopt;
  long value = 0;
  for (; p < s.size() && is_digit(s[p]); ++p) value = std::min(value * 10 + (s[p] - '0'), kLargestNumber);
  i = p;
  return negative ? -value : value;
}

// The last page with the leading digits it shares with the first dropped, when
// it has no more digits than the first; one digit always stays, so that a
// range of one page still shows where it ends.
std::string shortened(const std::string& first, const std::string& last) {
  if (last.size() > first.size()) return last;
  std::size_t shared = 0;
  while (shared + 1 < last.size() && last[shared] == first[shared]) ++shared;
  return last.substr(shared);
}

}  // namespace

std::string format_pages(std::string_view field, char pages_style) {
  std::size_t i = 0;
  const std::optional<long> first = read_number(field, i);
  // A field that does not start with a page number ("in press", "e1234") is
  // given as typed.
  if (!first) return std::string(first_line(field).substr(0, kShortPartCharacters));
  const std::string first_page = std::to_string(*first);
  const std::optional<long> second = read_number(field, i);
  // A single page is that page alone, whatever the style.
  if (!second || pages_style == 'F') return first_page;
  const std::string last_page = std::to_string(std::labs(*second));
  BoundedText out(kPagesSize - 1);
  out.put(first_page);
  out.put('-');
  out.put(pages_style == 'C' ? shortened(first_page, last_page) : last_page);
  return out.str();
}

}  // namespace fylo::refman
