// Building a page image: the settings line, the standard listing's layout or
// the body's template lines with their codes poured in, and the finished
// lines.
#include "print/page_image.h"

#include <algorithm>

#include "editor/layout.h"
#include "storage/record_text.h"

namespace fylo::print {
namespace {

constexpr std::string_view kStandardListingCode = "@%";
constexpr std::uint8_t kCodeStart = '@';

struct Pen {
  int line = 0;
  int column = 0;
};

class PageBuilder {
 public:
  PageBuilder(const PrinterFormat& format, const PrintedRecord& record, PageImage& page)
      : format_(format), record_(record), values_(record), page_(page) {}

  // Returns the last line used.
  int standard_listing(editor::LineBuffer& work);
  int template_body(const FormatSections& sections);
  void finish(int last_used);

 private:
  void put(int line, int column, std::uint8_t b) {
    if (line < 0 || line > kLastPageLine || column < 0 || column >= kTextColumns) return;
    page_.lines[static_cast<std::size_t>(line)][static_cast<std::size_t>(column)] = b;
    last_written_ = std::max(last_written_, line);
  }
  Pen pour(std::span<const std::uint8_t> value, Pen at, int wrap_column);
  // Pours the codes that stand one after another from text[c]; returns the
  // template column after them.
  std::size_t pour_codes(std::span<const std::uint8_t> text, std::size_t c, int line);

  const PrinterFormat& format_;
  const PrintedRecord& record_;
  RecordValues values_;
  PageImage& page_;
  int last_written_ = 0;
};

// A value goes on at its code's column on the next line at column 78 and at
// each control character in it. A code in the last two columns has no room
// to go on from: its value is cut at column 79.
Pen PageBuilder::pour(std::span<const std::uint8_t> value, Pen at, int wrap_column) {
  const bool wraps = wrap_column < kValueWrapColumn;
  const int limit = wraps ? kValueWrapColumn : kTextColumns;
  for (std::uint8_t b : value) {
    if (at.line > kLastPageLine) break;
    if (b < ' ') {
      at = Pen{at.line + 1, wrap_column};
      continue;
    }
    if (at.column >= limit) {
      if (!wraps) continue;
      at = Pen{at.line + 1, wrap_column};
      if (at.line > kLastPageLine) break;
    }
    put(at.line, at.column++, b);
  }
  return at;
}

std::size_t PageBuilder::pour_codes(std::span<const std::uint8_t> text, std::size_t c, int line) {
  const int wrap_column = static_cast<int>(c);
  Pen pen{line, wrap_column};
  do {
    const CodeValue v = values_.value_of(text.subspan(c));
    pen = pour(v.text, pen, wrap_column);
    c += static_cast<std::size_t>(v.length);
  } while (c < text.size() && text[c] == kCodeStart);
  return c;
}

int PageBuilder::standard_listing(editor::LineBuffer& work) {
  pour(values_.record_number("5"), Pen{0, 0}, 0);
  // The layout may add field separators to the text it is given.
  std::array<std::uint8_t, storage::kRecordBufferSize> copy{};
  const std::size_t n = std::min(storage::text_length(record_.text), storage::kMaxTextLength);
  std::copy_n(record_.text.begin(), n, copy.begin());
  copy[n] = storage::kTextEnd;
  editor::layout_record(*record_.form, copy, work, 0);
  for (int i = 0; i < kLastPageLine; ++i) {
    PrintLine& line = page_.lines[static_cast<std::size_t>(i + 1)];
    std::copy(work[i].text.begin(), work[i].text.end(), line.begin());
    if (work[i].is_end_of_text()) {
      line[0] = ' ';
      return i + 1;
    }
  }
  return kLastPageLine;  // a record too long for the page is cut
}

int PageBuilder::template_body(const FormatSections& sections) {
  int current = -1;
  int last_used = 0;
  for (int m = sections.first_body; m < sections.first_footer; ++m) {
    const PrintLine& line = format_.line(m);
    if (line[0] == kEndMark || line[0] == storage::kSoftLineEnd) break;
    std::span<const std::uint8_t> text = line_text(line, 0, kTextColumns);
    char placement = '+';
    for (std::size_t c = 0; c + 1 < text.size(); ++c)
      if (text[c] == kCodeStart && (text[c + 1] == '=' || text[c + 1] == '-' || text[c + 1] == '+')) {
        placement = static_cast<char>(text[c + 1]);
        text = text.first(c);
        break;
      }
    if (placement == '=')
      current = m;
    else if (placement == '+' && current >= 0 && current < last_used)
      current = last_used + 1;
    else
      current = current + 1;
    current = std::max(current, 0);

    for (std::size_t c = 0; c < text.size();) {
      if (text[c] == kCodeStart) {
        c = pour_codes(text, c, current);
      } else {
        if (text[c] != ' ') put(current, static_cast<int>(c), text[c]);
        ++c;
      }
    }
    last_used = std::min(std::max({last_used, current, last_written_}), kLastPageLine);
  }
  return last_used;
}

void PageBuilder::finish(int last_used) {
  for (int i = 0; i <= last_used; ++i) {
    PrintLine& line = page_.lines[static_cast<std::size_t>(i)];
    int last = kTextColumns - 1;
    while (last >= 0 && line[static_cast<std::size_t>(last)] == 0) --last;
    for (int c = 0; c <= last; ++c)
      if (line[static_cast<std::size_t>(c)] < ' ') line[static_cast<std::size_t>(c)] = ' ';
    line[static_cast<std::size_t>(last + 1)] = storage::kHardLineEnd;
  }
  page_.end_line = last_used + 1;
  page_.lines[static_cast<std::size_t>(page_.end_line)][0] = kEndMark;
}

}  // namespace

std::span<const std::uint8_t> PageImage::text(int i) const {
  if (i < 0 || i >= end_line) return {};
  return line_text(lines[static_cast<std::size_t>(i)], 0, kTextColumns);
}

void build_page_image(const PrinterFormat& format, const PrintedRecord& record, SheetSettings& sheet,
                      PageImage& page, editor::LineBuffer& work) {
  for (PrintLine& line : page.lines) line.fill(0);
  const FormatSections sections = find_sections(format);
  if (sections.has_settings) {
    const auto settings = line_text(format.line(0), 2, kTextColumns);
    apply_settings_text(sheet, std::string_view(reinterpret_cast<const char*>(settings.data()), settings.size()));
  }
  PageBuilder builder(format, record, page);
  const int last_used = format.line_starts_with(sections.first_body, kStandardListingCode)
                            ? builder.standard_listing(work)
                            : builder.template_body(sections);
  builder.finish(last_used);
}

}  // namespace fylo::print
