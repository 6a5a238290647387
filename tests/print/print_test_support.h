// A printer that keeps the bytes it receives, and can be told to see Esc or
// to fail after some bytes; and helpers that make formats and records.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "editor/line_buffer.h"
#include "print/print_engine.h"
#include "print/printer_format.h"

namespace fylo::testing {

class FakePrinter : public print::PrinterIo {
 public:
  std::string bytes;
  // Esc is seen at this poll (counting from 0); -1 never.
  long escape_at_poll = -1;
  // The port fails once it has taken this many bytes; -1 never.
  long fail_after = -1;
  // The byte counts at which the engine waited for paper.
  std::vector<std::size_t> paper_waits;
  long polls = 0;

  bool escape_pressed() override { return polls++ == escape_at_poll; }
  bool send(std::uint8_t b) override {
    if (fail_after >= 0 && static_cast<long>(bytes.size()) >= fail_after) return false;
    bytes.push_back(static_cast<char>(b));
    return true;
  }
  void wait_for_paper() override { paper_waits.push_back(bytes.size()); }
};

inline std::span<const std::uint8_t> as_bytes(std::string_view s) {
  return std::span(reinterpret_cast<const std::uint8_t*>(s.data()), s.size());
}

// A record text with its NUL.
inline std::vector<std::uint8_t> record_text(std::string_view s) {
  std::vector<std::uint8_t> v(s.begin(), s.end());
  v.push_back(0);
  return v;
}

inline print::PrinterFormat format_of(std::string_view text, editor::LineBuffer& work) {
  const std::vector<std::uint8_t> v = record_text(text);
  return print::layout_printer_format(v, editor::Margins{0, 78}, work);
}

}  // namespace fylo::testing
