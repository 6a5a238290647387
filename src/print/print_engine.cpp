// Printing a page image, its headers and footers, one line and one byte.
#include "print/print_engine.h"

#include <algorithm>

#include "storage/record_text.h"

namespace fylo::print {
namespace {

// Prints a record sheet by sheet. print_record_with_format builds the page image, then before each
// body line lets print_margins put out the footer and header that fall due; every byte goes
// through print_char to the PrinterIo. The page line counter in the settings ties this together:
// the loops here add one for each finished line, and it carries over from one record to the next.
// The first result other than kPrinted ends the run and is passed up unchanged.
constexpr std::uint8_t kBackslash = '\\';
constexpr int kMostLineCharacters = 80;
constexpr int kMarginTextStart = 2;      // after the "@."
constexpr int kMostMarginCharacters = 77;
constexpr std::string_view kFileNameCode = "@*";
constexpr std::uint8_t kDigitZero = '0';

// Stops a run of printing on the first result that is not kPrinted.
#define FYLO_PRINT_OR_RETURN(call)       \
  do {                                   \
    const int result_ = (call);          \
    if (result_ != kPrinted) return result_; \
  } while (0)

}  // namespace

int PrintEngine::print_char(std::uint8_t c) {
  if (io_.escape_pressed()) return kPrintEscape;
  if (!io_.send(c)) return kPrintFailed;
  // The line feed follows without another look at Esc, so the user cannot part it from its
  // new-line character.
  if (c == settings_.new_line && settings_.line_feed == 'Y' && !io_.send(kLineFeed)) return kPrintFailed;
  return kPrinted;
}

// Leaves bold_ and underline_ as they are; a caller that means a lasting change sets them itself.
// A code without a slot sends nothing and counts as printed.
int PrintEngine::send_attribute_code(std::uint8_t code) {
  const int slot = sequence_slot(code);
  if (slot < 0) return kPrinted;
  std::array<std::uint8_t, kSequenceSize> bytes{};
  const std::size_t n = sequence_bytes(sequence_view(settings_.sequences[static_cast<std::size_t>(slot)]), bytes);
  for (std::size_t i = 0; i < n; ++i) FYLO_PRINT_OR_RETURN(print_char(bytes[i]));
  return kPrinted;
}

int PrintEngine::print_format_line(char mode, std::span<const std::uint8_t> text) {
  if (settings_.page_line_counter == 0 && settings_.sheet.pause == 'Y' && mode == kRecordLine)
    io_.wait_for_paper();
  for (int i = 0; i < settings_.sheet.left_margin; ++i) FYLO_PRINT_OR_RETURN(print_char(' '));
  std::size_t n = 0;
  const std::size_t most = std::min<std::size_t>(text.size(), kMostLineCharacters);
  while (n < most && text[n] > storage::kHardLineEnd) ++n;
  for (std::size_t p = 0; p < n;) {
    const std::uint8_t c = text[p];
    // The doubled backslash is tested first, so that \\065 prints a backslash and then 065 instead
    // of being read as a three-digit code.
    if (c == kBackslash && p + 1 < n && text[p + 1] == kBackslash) {
      FYLO_PRINT_OR_RETURN(print_char(kBackslash));
      p += 2;
    } else if (c == kBackslash && p + 3 < n) {
      // The digits are taken as they stand: each counts by its code minus '0'.
      const int value = (text[p + 1] - kDigitZero) * 100 + (text[p + 2] - kDigitZero) * 10 + (text[p + 3] - kDigitZero);
      // \027 sends 0 + 20 + 7 = 27. A value above 255 keeps its low eight bits, so \300 sends 44.
      FYLO_PRINT_OR_RETURN(print_char(static_cast<std::uint8_t>(value)));
      p += 4;
    } else if (sequence_slot(c) >= 0) {
      // A backslash with fewer than three characters after it on the line
      // prints as itself (the branch below); these are the attribute codes.
      if (c == storage::kBoldOn || c == storage::kBoldOff) bold_ = c == storage::kBoldOn ? 'Y' : 'N';
      else underline_ = c == storage::kUnderlineOn ? 'Y' : 'N';
      FYLO_PRINT_OR_RETURN(send_attribute_code(c));
      ++p;
    } else {
      FYLO_PRINT_OR_RETURN(print_char(c));
      ++p;
    }
  }
  return print_char(settings_.new_line);
}

// Template line and counter move on together until the counter has passed last_counter: from
// counter 0 with last_counter 2, three lines go out and the counter stops at 3.
int PrintEngine::print_margin_lines(const PrinterFormat& format, int first_line, int last_counter,
                                    std::string_view file_name) {
  int& counter = settings_.page_line_counter;
  if (counter >= settings_.sheet.page_length) counter = 0;
  for (int i = first_line; counter <= last_counter; ++i) {
    const PrintLine& line = format.line(i);
    if (line[0] == '@' || line[1] == '.') {
      // The text after the "@.", every "@*" in it replaced by the file name.
      const auto text = line_text(line, kMarginTextStart, kMostMarginCharacters);
      std::array<std::uint8_t, kMostLineCharacters> out{};
      std::size_t n = 0;
      for (std::size_t p = 0; p < text.size() && n < out.size();) {
        if (p + 1 < text.size() && text[p] == kFileNameCode[0] && text[p + 1] == kFileNameCode[1]) {
          for (char c : file_name)
            if (n < out.size()) out[n++] = static_cast<std::uint8_t>(c);
          p += 2;
        } else {
          out[n++] = text[p++];
        }
      }
      FYLO_PRINT_OR_RETURN(print_format_line(kRecordLine, std::span(out).first(n)));
    } else {
      FYLO_PRINT_OR_RETURN(print_char(settings_.new_line));
    }
    // Counted after the line went out, so a stop on Esc or a port failure leaves the counter at
    // the unfinished line.
    ++counter;
  }
  return kPrinted;
}

// Bold and underline are off while a margin prints, and back on after it.
int PrintEngine::print_header_or_footer(const PrinterFormat& format, int first_line, int last_counter,
                                        std::string_view file_name) {
  // Saved first, because attribute codes in the margin text change bold_ and underline_ through
  // print_format_line.
  const char bold_was = bold_, underline_was = underline_;
  if (bold_was == 'Y') FYLO_PRINT_OR_RETURN(send_attribute_code(storage::kBoldOff));
  if (underline_was == 'Y') FYLO_PRINT_OR_RETURN(send_attribute_code(storage::kUnderlineOff));
  FYLO_PRINT_OR_RETURN(print_margin_lines(format, first_line, last_counter, file_name));
  if (bold_was == 'Y') {
    FYLO_PRINT_OR_RETURN(send_attribute_code(storage::kBoldOn));
    bold_ = 'Y';
  }
  if (underline_was == 'Y') {
    FYLO_PRINT_OR_RETURN(send_attribute_code(storage::kUnderlineOn));
    underline_ = 'Y';
  }
  return kPrinted;
}

bool PrintEngine::in_header(int counter) const {
  return settings_.sheet.top_margin > 0 && counter >= 0 && counter < settings_.sheet.top_margin;
}

bool PrintEngine::in_footer(int counter) const {
  const SheetSettings& s = settings_.sheet;
  return s.bottom_margin > 0 && counter >= s.page_length - s.bottom_margin && counter < s.page_length;
}

// A settings line may make the margins meet or overlap; a body line then
// follows one header and one footer all the same, so printing always goes on.
int PrintEngine::print_margins(const PrinterFormat& format, const FormatSections& sections,
                               std::string_view file_name) {
  int& counter = settings_.page_line_counter;
  // The second round handles the change of sheet. With page length 66, margins of 3 and 6 and the
  // counter at 60, the footer runs it to 66; the next round wraps it to 0 and prints the header,
  // and the body goes on at 3.
  for (int round = 0;; ++round) {
    if (counter >= settings_.sheet.page_length) counter = 0;
    if (in_header(counter))
      FYLO_PRINT_OR_RETURN(print_header_or_footer(format, sections.first_header, settings_.sheet.top_margin - 1,
                                                  file_name));
    if (round > 0 || !in_footer(counter)) return kPrinted;
    FYLO_PRINT_OR_RETURN(print_header_or_footer(format, sections.first_footer, settings_.sheet.page_length - 1,
                                                file_name));
  }
}

int PrintEngine::print_record_with_format(const PrinterFormat& format, const PrintedRecord& record) {
  const std::size_t n = std::min(storage::text_length(record.text), storage::kMaxTextLength);
  std::copy_n(record.text.begin(), n, record_.begin());
  std::fill(record_.begin() + static_cast<std::ptrdiff_t>(n), record_.end(), 0);
  PrintedRecord own = record;
  own.text = record_;
  // Must come before the margins are looked at: a settings line in the format changes
  // settings_.sheet, and the new values stay in force for later records.
  build_page_image(format, own, settings_.sheet, page_, work_);

  const FormatSections sections = find_sections(format);
  int& counter = settings_.page_line_counter;
  for (int i = 0; i < kPageLines; ++i) {
    // Margins come before the end test, so a footer that falls due right after the last body line
    // is still printed.
    FYLO_PRINT_OR_RETURN(print_margins(format, sections, record.file_name));
    if (i == page_.end_line) {
      if (settings_.sheet.form == 'Y') {
        static constexpr std::uint8_t kBlank[] = {' '};
        // Blank lines run the counter up to page_length, which the next print_margins call wraps
        // to 0, so the next record starts a new sheet. With form off it goes on lower down the
        // same one.
        while (counter < settings_.sheet.page_length) {
          FYLO_PRINT_OR_RETURN(print_format_line(kRecordLine, kBlank));
          ++counter;
        }
      }
      return kPrinted;
    }
    FYLO_PRINT_OR_RETURN(print_format_line(kRecordLine, page_.text(i)));
    ++counter;
  }
  return kPrinted;
}

#undef FYLO_PRINT_OR_RETURN

}  // namespace fylo::print
