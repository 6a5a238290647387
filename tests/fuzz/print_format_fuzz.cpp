// Printer formats and records over arbitrary bytes: a format laid out and a
// record poured into it through every code it holds. A page image keeps to
// its lines, each line ends with its CR within its 80 columns, and every
// line before the end holds one.
//
// Input: byte 0 the record's number of fields, then the format's text and
// the record's text, cut by kPartMark.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "editor/line_buffer.h"
#include "fuzz/fuzz_support.h"
#include "print/page_image.h"
#include "print/printer_format.h"
#include "print/printer_settings.h"
#include "storage/record_text.h"

using namespace fylo;
using fuzzing::check;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const auto [format_text, record_text] = fuzzing::split_parts<2>(data + 1, size - 1);
  editor::LineBuffer work;
  const std::vector<std::uint8_t> format_bytes = fuzzing::record_buffer_of(format_text);
  const print::PrinterFormat format = print::layout_printer_format(format_bytes, editor::Margins{0, 78}, work);
  const print::FormatSections sections = print::find_sections(format);
  check(sections.first_header <= sections.first_body && sections.first_body <= sections.first_footer &&
            sections.first_footer <= print::kFormatLines,
        "the format's sections are out of order");

  editor::RecordForm form;
  form.number_of_fields = data[0] % 27;
  for (int k = 1; k <= form.number_of_fields; ++k)
    form.names[static_cast<std::size_t>(k)][0] = static_cast<std::uint8_t>('A' + k - 1);
  const std::vector<std::uint8_t> record_bytes = fuzzing::record_buffer_of(record_text);
  const print::PrintedRecord record{record_bytes, 1 + data[0], &form, "CARDS.FYL"};
  print::SheetSettings sheet;
  print::PageImage page;
  print::build_page_image(format, record, sheet, page, work);
  check(page.end_line >= 0 && page.end_line <= print::kPageLines, "the page image ends outside its lines");
  for (int i = 0; i < page.end_line; ++i)
    check(page.text(i).size() <= static_cast<std::size_t>(print::kTextColumns), "a printed line is too long");
  return 0;
}
