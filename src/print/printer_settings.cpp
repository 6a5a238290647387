// The printer sequences and the settings text.
#include "print/printer_settings.h"

#include <algorithm>
#include <optional>

namespace fylo::print {
namespace {

// Reads two small text notations: printer sequences, which become bytes, and the settings text,
// which changes a sheet. Sequences are kept in fixed arrays closed by a NUL, and sequence_view
// gives the part before it. For the settings, one scanner passes through seven items in a fixed
// order and carries its position and failure from one to the next, so the order of the calls is
// the format of the text.
constexpr std::size_t kGroupLength = 4;  // a backslash and three digits

SequenceText sequence_of(std::string_view text) {
  SequenceText s{};
  // At most 21 characters are copied into the zeroed array, so a NUL is left at the end.
  std::copy_n(text.begin(), std::min(text.size(), kSequenceSize - 1), s.begin());
  return s;
}

// Reads the settings text the way a "%d ... %1s" scan does: blanks skipped
// before every item, and the first item that cannot be read ends the scan.
class SettingsScanner {
 public:
  explicit SettingsScanner(std::string_view text) : text_(text) {}

  std::optional<int> number() {
    if (failed_) return std::nullopt;
    skip_blanks();
    std::size_t p = pos_;
    bool negative = false;
    if (p < text_.size() && (text_[p] == '-' || text_[p] == '+')) negative = text_[p++] == '-';
    // A sign must have its digit right behind it: "-5" is read, "- 5" fails and ends the scan.
    if (p >= text_.size() || !is_digit(text_[p])) return fail();
    // The value is capped after each digit, so a long run cannot overflow: 1234567 becomes
    // 1000000, and a further digit is capped to the same again.
    long value = 0;
    for (; p < text_.size() && is_digit(text_[p]); ++p)
      value = std::min(value * 10 + (text_[p] - '0'), kOutOfEveryRange);
    pos_ = p;
    return static_cast<int>(negative ? -value : value);
  }

  std::optional<char> letter() {
    if (failed_) return std::nullopt;
    skip_blanks();
    if (pos_ >= text_.size()) return fail();
    // Takes one character of whatever kind, so "Yes" gives 'Y' to this item and 'e' to the next.
    return text_[pos_++];
  }

 private:
  // Larger than any setting may be; a longer run of digits stays out of range.
  static constexpr long kOutOfEveryRange = 1'000'000;

  static bool is_digit(char c) { return c >= '0' && c <= '9'; }
  static bool is_blank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
  void skip_blanks() {
    while (pos_ < text_.size() && is_blank(text_[pos_])) ++pos_;
  }
  std::nullopt_t fail() {
    failed_ = true;
    return std::nullopt;
  }

  std::string_view text_;
  std::size_t pos_ = 0;
  bool failed_ = false;
};

void take_number(SettingsScanner& in, int& setting, SettingRange range) {
  const std::optional<int> v = in.number();
  // A number out of range is used up but not stored. In "70 0 85" the page length becomes 70, the
  // left margin stays as it was, and the right margin becomes 85.
  if (v && *v >= range.lowest && *v <= range.highest) setting = *v;
}

void take_letter(SettingsScanner& in, char& setting) {
  std::optional<char> c = in.letter();
  if (!c) return;
  if (*c == 'y' || *c == 'n') *c = static_cast<char>(*c - 'a' + 'A');
  if (*c == 'Y' || *c == 'N') setting = *c;
}

}  // namespace

std::array<SequenceText, kSequenceSlots> PrinterSettings::default_sequences() {
  return {sequence_of("\\027\\071"), sequence_of("\\027\\072"), sequence_of("\\027\\045\\001"),
          sequence_of("\\027\\045\\000")};
}

// The place in kSlotCodes is the slot number, so that table and the sequences must keep the same
// order.
int sequence_slot(std::uint8_t attribute_code) {
  const auto* at = std::find(kSlotCodes.begin(), kSlotCodes.end(), attribute_code);
  return at == kSlotCodes.end() ? -1 : static_cast<int>(at - kSlotCodes.begin());
}

std::string_view sequence_view(const SequenceText& text) {
  const auto* end = std::find(text.begin(), text.end(), '\0');
  return std::string_view(text.data(), static_cast<std::size_t>(end - text.begin()));
}

std::size_t sequence_bytes(std::string_view text, std::span<std::uint8_t> out) {
  std::size_t n = 0;
  for (std::size_t p = 0; p + kGroupLength <= text.size() && text[p] == '\\' && n < out.size();
       p += kGroupLength) {
    // The digits are decimal: "\027\045\001" gives the bytes 27, 45 and 1. A value above 255 keeps
    // its low eight bits, so 300 is sent as 44. An incomplete group at the end is dropped by the
    // loop's length test.
    const int value = (text[p + 1] - '0') * 100 + (text[p + 2] - '0') * 10 + (text[p + 3] - '0');
    out[n++] = static_cast<std::uint8_t>(value);
  }
  return n;
}

// A text that stops early leaves the later settings alone: "60 5" changes only the page length and
// the left margin.
void apply_settings_text(SheetSettings& sheet, std::string_view text) {
  SettingsScanner in(text);
  take_number(in, sheet.page_length, kPageLengthRange);
  take_number(in, sheet.left_margin, kLeftMarginRange);
  take_number(in, sheet.right_margin, kRightMarginRange);
  take_number(in, sheet.top_margin, kTopMarginRange);
  take_number(in, sheet.bottom_margin, kBottomMarginRange);
  take_letter(in, sheet.form);
  take_letter(in, sheet.pause);
}

}  // namespace fylo::print
