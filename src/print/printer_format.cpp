// Laying a format out and finding its sections.
#include "print/printer_format.h"

#include <algorithm>

#include "editor/layout.h"
#include "editor/record_form.h"
#include "storage/record_text.h"

namespace fylo::print {
namespace {

// Turns the text of a format into a fixed grid of lines and finds where its sections begin. The
// text is copied, laid out by the editor into a work buffer, and the lines are copied from there
// into the format; the built-in listing takes the same way. Sections are kept as line indexes
// only, found by the codes at the start of each line.
constexpr std::string_view kSettingsCode = "@$";
constexpr std::string_view kMarginCode = "@.";
// line() returns a reference, so the line it gives for an index out of range must outlive the
// call.
constexpr PrintLine kEmptyLine{};

}  // namespace

const PrintLine& PrinterFormat::line(int i) const {
  return i >= 0 && i < kFormatLines ? lines[static_cast<std::size_t>(i)] : kEmptyLine;
}

bool PrinterFormat::line_starts_with(int i, std::string_view code) const {
  const PrintLine& l = line(i);
  return std::equal(code.begin(), code.end(), l.begin(),
                    [](char c, std::uint8_t b) { return static_cast<std::uint8_t>(c) == b; });
}

FormatSections find_sections(const PrinterFormat& format) {
  FormatSections s;
  s.has_settings = format.line_starts_with(0, kSettingsCode);
  s.first_header = s.has_settings ? 1 : 0;
  s.first_body = s.first_header;
  while (s.first_body < kFormatLines && format.line_starts_with(s.first_body, kMarginCode)) ++s.first_body;
  // The line at first_body is known not to start with "@.", so the search begins one further. If
  // headers fill all 66 lines this gives 67, which the min below brings back to 66.
  s.first_footer = s.first_body + 1;
  while (s.first_footer < kFormatLines && !format.line_starts_with(s.first_footer, kMarginCode))
    ++s.first_footer;
  s.first_footer = std::min(s.first_footer, kFormatLines);
  return s;
}

PrinterFormat layout_printer_format(std::span<const std::uint8_t> text, editor::Margins file_margins,
                                    editor::LineBuffer& work) {
  // The layout may write into the text it is given; it gets a copy.
  std::array<std::uint8_t, storage::kRecordBufferSize> copy{};
  // The cut leaves room for the end mark written at copy[n].
  const std::size_t n = std::min(storage::text_length(text), storage::kMaxTextLength);
  std::copy_n(text.begin(), n, copy.begin());
  copy[n] = storage::kTextEnd;
  editor::RecordForm form;
  form.file_margins = file_margins;
  editor::layout_record(form, copy, work, 0);

  PrinterFormat format;
  for (int i = 0; i < kFormatLines; ++i) {
    std::copy(work[i].text.begin(), work[i].text.end(), format.lines[static_cast<std::size_t>(i)].begin());
    if (work[i].is_end_of_text()) format.lines[static_cast<std::size_t>(i)][0] = kEndMark;
  }
  return format;
}

PrinterFormat standard_listing(editor::LineBuffer& work) {
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(kStandardListing.data());
  std::array<std::uint8_t, kStandardListing.size() + 1> text{};
  std::copy_n(bytes, kStandardListing.size(), text.begin());
  return layout_printer_format(text, editor::Margins{0, 78}, work);
}

// From 5 with most 10 it looks at columns 5 to 14 and stops early at a line end. A negative most,
// or a start at 90 or beyond, gives an empty span. The span points into the line and must not
// outlive it.
std::span<const std::uint8_t> line_text(const PrintLine& line, int from, int most) {
  const int start = std::clamp(from, 0, kLineBytes);
  const int last = std::min(kLineBytes, start + std::max(most, 0));
  int end = start;
  while (end < last && line[static_cast<std::size_t>(end)] >= 32) ++end;
  return std::span(line).subspan(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start));
}

}  // namespace fylo::print
