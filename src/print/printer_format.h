// A printer format: a record used as a page template, held in memory as the
// editor lays a record out, and the sections its lines fall into.
//
// Each line holds its text in columns 0-79, ended by a hard (13) or soft
// (10) line end; the line after the text has the end mark (5) in column 0.
//
//   line 0 "@$..."   optional settings line: a settings text after the "@$"
//   "@." lines       header lines, printed in the top margin
//   body             the lines after the headers, up to the next "@." line
//   "@." lines       footer lines, printed in the bottom margin
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "editor/line_buffer.h"

namespace fylo::print {

inline constexpr int kFormatLines = 66;
inline constexpr int kTextColumns = 80;
// Lines of the format and of the page image are kept 90 bytes wide, so a
// line end after column 79 still has its place.
inline constexpr int kLineBytes = 90;
using PrintLine = std::array<std::uint8_t, kLineBytes>;

inline constexpr std::uint8_t kEndMark = editor::kEndOfTextMark;

// The built-in format: a header of an empty line and the file name, and a
// body of the record number and the record as the editor lays it out.
inline constexpr std::string_view kStandardListing = "@.\r@.@*\r@%\r@.\r";

struct PrinterFormat {
  std::array<PrintLine, kFormatLines> lines{};

  // The line, or an empty one past the last.
  const PrintLine& line(int i) const;
  bool line_starts_with(int i, std::string_view code) const;
};

struct FormatSections {
  bool has_settings = false;
  int first_header = 0;  // the first header line; the first body line when there are none
  int first_body = 0;
  int first_footer = kFormatLines;  // kFormatLines when there is none
};

FormatSections find_sections(const PrinterFormat& format);

// Lays a format's text out as the editor lays out a record of a file without
// fields: with the record's own margins when it carries a margin prefix,
// else file_margins. work is the line buffer the layout goes through.
PrinterFormat layout_printer_format(std::span<const std::uint8_t> text, editor::Margins file_margins,
                                    editor::LineBuffer& work);
// The standard listing, laid out.
PrinterFormat standard_listing(editor::LineBuffer& work);

// The text of a line from column `from`, up to its first byte below 32 and
// at most `most` bytes.
std::span<const std::uint8_t> line_text(const PrintLine& line, int from, int most);

}  // namespace fylo::print
