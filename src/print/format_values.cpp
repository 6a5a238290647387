// The values of a format's codes.
#include "print/format_values.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <optional>

#include "storage/record_text.h"

namespace fylo::print {
namespace {

// Turns one '@' code of a template line into the bytes to print and the count of template
// characters it used up. A RecordValues splits the record into fields once, when it is built;
// value_of then looks at the character after the '@' and goes to a field, a name, the record
// number or a calculation. Field values, names and the file name are views of the caller's data,
// while made-up text shares the one buffer own_, so a result must be used before the next call.
constexpr int kComputedWidth = 7;
constexpr int kComputedDecimals = 3;

bool is_upper(std::uint8_t c) { return c >= 'A' && c <= 'Z'; }
bool is_lower(std::uint8_t c) { return c >= 'a' && c <= 'z'; }
bool is_digit(std::uint8_t c) { return c >= '0' && c <= '9'; }

// A field's number: a decimal at the start of its text, blanks before it
// allowed; 0 when there is none.
float read_number(std::span<const std::uint8_t> text) {
  std::size_t p = 0;
  while (p < text.size() && (text[p] == ' ' || text[p] == '\t')) ++p;
  // The sign is read by hand because from_chars refuses a leading '+', and the digit test below
  // keeps out words it would accept, such as "inf". So " -2.5kg" gives -2.5, while "--3" gives 0.
  const bool negative = p < text.size() && text[p] == '-';
  if (p < text.size() && (text[p] == '-' || text[p] == '+')) ++p;
  const bool starts = p < text.size() && (is_digit(text[p]) || (text[p] == '.' && p + 1 < text.size() &&
                                                                 is_digit(text[p + 1])));
  if (!starts) return 0;
  const char* first = reinterpret_cast<const char*>(text.data()) + p;
  const char* last = reinterpret_cast<const char*>(text.data()) + text.size();
  float value = 0;
  const auto [end, ec] = std::from_chars(first, last, value, std::chars_format::general);
  (void)end;
  if (ec != std::errc{}) return 0;
  return negative ? -value : value;
}

// Zero stands for a missing value: 2 and 4 give 3, 0 and 4 give 4, and two zeros give no result,
// which computed() prints as a blank.
std::optional<float> mean_leaving_out_zero(float a, float b) {
  if (a == 0 && b == 0) return std::nullopt;
  if (a == 0) return b;
  if (b == 0) return a;
  return (a + b) / 2;
}

}  // namespace

// Pads on the left to seven characters: 2.5 becomes "2.500", five characters, so two blanks go
// first. A longer number keeps its digits, and whatever does not fit in out is cut at the right.
std::string_view format_computed(float value, std::span<char> out) {
  std::array<char, 60> digits{};
  const auto [end, ec] = std::to_chars(digits.data(), digits.data() + digits.size(), static_cast<double>(value),
                                       std::chars_format::fixed, kComputedDecimals);
  const std::size_t n = ec == std::errc{} ? static_cast<std::size_t>(end - digits.data()) : 0;
  const std::size_t pad = n < kComputedWidth ? kComputedWidth - n : 0;
  const std::size_t total = std::min(out.size(), pad + n);
  std::fill_n(out.begin(), std::min(pad, total), ' ');
  if (total > pad) std::copy_n(digits.begin(), total - pad, out.begin() + static_cast<std::ptrdiff_t>(pad));
  return std::string_view(out.data(), total);
}

// Keeps a reference to record and pointers into its text, so both must outlive this object. The
// floor of 1 keeps @A usable when there is no form.
RecordValues::RecordValues(const PrintedRecord& record)
    : record_(record),
      fields_(storage::split_fields(record.text)),
      value_fields_(std::max(record.form ? record.form->number_of_fields : 0, 1)) {}

std::span<const std::uint8_t> RecordValues::field_value(int k) const {
  const std::uint8_t* p = fields_[static_cast<std::size_t>(k)];
  std::size_t n = storage::field_length(p);
  // The line end before a separator or the end belongs to no line.
  if (n > 0 && p[n - 1] == storage::kSoftLineEnd) --n;
  return std::span(p, n);
}

std::span<const std::uint8_t> RecordValues::field_name(int k) const {
  // Because of that floor, @a can arrive here with no name to give; it then prints nothing.
  if (!record_.form || k > record_.form->number_of_fields) return {};
  const auto& name = record_.form->names[static_cast<std::size_t>(k)];
  const auto* end = std::find(name.begin(), name.end(), 0);
  return std::span(name.data(), static_cast<std::size_t>(end - name.begin()));
}

float RecordValues::field_number(std::uint8_t letter) const {
  if (!is_upper(letter) || letter - 'A' + 1 > value_fields_) return 0;
  return read_number(field_value(letter - 'A' + 1));
}

std::span<const std::uint8_t> RecordValues::own_text(std::string_view text) {
  const std::size_t n = std::min(text.size(), own_.size());
  std::copy_n(text.begin(), n, own_.begin());
  return std::span(own_).first(n);
}

std::span<const std::uint8_t> RecordValues::record_number(std::string_view flags_and_width) {
  std::array<char, 16> format{};
  // The flags are not NUL-ended, so the precision bounds the copy; "-5" builds "%-5ld". With at
  // most 8 of them the format takes 12 of its 16 bytes, the NUL included.
  std::snprintf(format.data(), format.size(), "%%%.*sld", static_cast<int>(std::min<std::size_t>(flags_and_width.size(), 8)),
                flags_and_width.data());
  std::array<char, 48> text{};
  const int n = std::snprintf(text.data(), text.size(), format.data(), static_cast<long>(record_.number));
  return own_text(std::string_view(text.data(), static_cast<std::size_t>(std::clamp(n, 0, 47))));
}

std::span<const std::uint8_t> RecordValues::computed(std::uint8_t code, std::span<const std::uint8_t> letters) {
  auto number = [&](std::size_t i) { return i < letters.size() ? field_number(letters[i]) : 0.0f; };
  std::optional<float> result;
  if (code == kMeanCode) {
    result = mean_leaving_out_zero(number(0), number(1));
  } else if (code == kRatioCode) {
    if (number(0) != 0 && number(1) != 0) result = number(0) / number(1);
  } else {
    // A ratio with a zero on either side becomes 0, which the mean then leaves out: 6/3 and 0/5
    // give 2, not 1.
    const auto ratio = [](float a, float b) { return a != 0 && b != 0 ? a / b : 0.0f; };
    result = mean_leaving_out_zero(ratio(number(0), number(1)), ratio(number(2), number(3)));
  }
  if (!result) return own_text(" ");
  std::array<char, 64> text{};
  return own_text(format_computed(*result, text));
}

CodeValue RecordValues::value_of(std::span<const std::uint8_t> code) {
  // A lone '@' at the end of a line has nothing to name; it prints as itself.
  if (code.size() < 2) return {own_text("@"), 1};
  const std::uint8_t c = code[1];
  const auto letter_itself = [&] { return own_text(std::string_view(reinterpret_cast<const char*>(&code[1]), 1)); };
  if (is_upper(c)) {
    const int k = c - 'A' + 1;
    return {k <= value_fields_ ? field_value(k) : letter_itself(), 2};
  }
  if (is_lower(c)) {
    const int k = c - 'a' + 1;
    return {k <= value_fields_ ? field_name(k) : letter_itself(), 2};
  }
  if (c == '*') return {std::span(reinterpret_cast<const std::uint8_t*>(record_.file_name.data()), record_.file_name.size()), 2};
  if (c == '#') {
    std::size_t p = 2;
    if (p < code.size() && code[p] == '-') ++p;
    // @#12 takes 1 as the width and leaves the 2 to print as template text, while @#-08 uses up
    // five characters.
    if (p < code.size() && is_digit(code[p])) {
      ++p;
      if (code[p - 1] == '0' && p < code.size() && is_digit(code[p])) ++p;
    }
    const std::string_view flags(reinterpret_cast<const char*>(code.data()) + 2, p - 2);
    return {record_number(flags), static_cast<int>(p)};
  }
  if (c == kMeanCode || c == kRatioCode || c == kMeanOfRatiosCode) {
    const std::size_t letters = c == kMeanOfRatiosCode ? 4 : 2;
    // On a line that ends early the code takes the letters that are left, and computed() counts
    // the missing ones as 0.
    const std::size_t length = std::min(code.size(), 2 + letters);
    return {computed(c, code.subspan(2, length - 2)), static_cast<int>(length)};
  }
  return {letter_itself(), 2};
}

}  // namespace fylo::print
