// The page image: a record poured into a printer format, line by line as
// the printer will receive it. Building it needs no screen and no printer.
//
// A finished line holds its text in columns 0-79 with CR right after its
// last character (in column 0 for an empty line); every byte below 32 before
// the CR is a blank, bytes 128-255 (the attribute codes among them) stay.
// end_line is the line after the last one printed.
#pragma once

#include <array>

#include "editor/line_buffer.h"
#include "print/format_values.h"
#include "print/printer_format.h"
#include "print/printer_settings.h"

namespace fylo::print {

inline constexpr int kPageLines = 67;
inline constexpr int kLastPageLine = 65;  // lines past it are never written
// A value reaching this column goes on at its code's column on the next line.
inline constexpr int kValueWrapColumn = 78;

struct PageImage {
  std::array<PrintLine, kPageLines> lines{};
  int end_line = 0;

  // The line's text up to its CR.
  std::span<const std::uint8_t> text(int i) const;
};

// Builds the page image of the record through the format. A settings line
// is applied to sheet first. work is the line buffer the standard listing
// lays the record out in.
void build_page_image(const PrinterFormat& format, const PrintedRecord& record, SheetSettings& sheet,
                      PageImage& page, editor::LineBuffer& work);

}  // namespace fylo::print
