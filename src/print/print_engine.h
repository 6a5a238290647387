// The print engine: a record printed through a printer format, line by
// line, with the header in the top margin and the footer in the bottom
// margin of every sheet, the left margin, the backslash escapes and the
// attribute codes turned into printer sequences, and pauses for paper.
//
// It draws nothing and reads no key itself: the keyboard, the printer port
// and the pause for paper are a PrinterIo it is given, so the same engine
// prints from the program, from a batch run and in the tests.
#pragma once

#include <cstdint>
#include <span>

#include "editor/line_buffer.h"
#include "print/format_values.h"
#include "print/page_image.h"
#include "print/printer_format.h"
#include "print/printer_settings.h"

namespace fylo::print {

// What a printing call ends with.
inline constexpr int kPrinted = 0;
inline constexpr int kPrintEscape = 27;   // the user pressed Esc
inline constexpr int kPrintFailed = -1;   // the printer port failed

class PrinterIo {
 public:
  virtual ~PrinterIo() = default;
  // Looked at before every byte: true when the user pressed Esc. Any other
  // key waiting is thrown away.
  virtual bool escape_pressed() = 0;
  // Sends one byte to the printer; false when the port failed.
  virtual bool send(std::uint8_t byte) = 0;
  // Before the first line of a sheet when pause is on: waits until the
  // user has put the paper in.
  virtual void wait_for_paper() = 0;
};

inline constexpr char kRecordLine = 'R';  // a line of a page: may pause for paper
inline constexpr char kDirectLine = 'D';  // a line typed by the user: never pauses

class PrintEngine {
 public:
  PrintEngine(PrinterSettings& settings, PrinterIo& io) : settings_(settings), io_(io) {}

  // Prints the record through the format. Returns kPrinted, kPrintEscape or
  // kPrintFailed; the page line counter tells where the printer stands.
  int print_record_with_format(const PrinterFormat& format, const PrintedRecord& record);
  // One line of text (up to 80 characters, ended by the first byte of 13 or
  // below) after the left margin, then the new-line character.
  int print_format_line(char mode, std::span<const std::uint8_t> text);
  int print_char(std::uint8_t c);
  int send_attribute_code(std::uint8_t code);

  char bold() const { return bold_; }
  char underline() const { return underline_; }
  const PageImage& page() const { return page_; }

 private:
  int print_margin_lines(const PrinterFormat& format, int first_line, int last_counter,
                         std::string_view file_name);
  int print_header_or_footer(const PrinterFormat& format, int first_line, int last_counter,
                             std::string_view file_name);
  int print_margins(const PrinterFormat& format, const FormatSections& sections, std::string_view file_name);
  bool in_header(int counter) const;
  bool in_footer(int counter) const;

  PrinterSettings& settings_;
  PrinterIo& io_;
  char bold_ = 'N';
  char underline_ = 'N';
  PageImage page_;
  editor::LineBuffer work_;
  // The record as printed, NUL-ended and with room for the separators a
  // layout adds.
  std::array<std::uint8_t, storage::kRecordBufferSize> record_{};
};

}  // namespace fylo::print
