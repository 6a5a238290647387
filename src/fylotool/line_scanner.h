// Lines of an input held in memory, ended by LF or CR LF, counted from 1.
#pragma once

#include <cstddef>
#include <string_view>

namespace fylo::tool {

class LineScanner {
 public:
  explicit LineScanner(std::string_view input) : input_(input) {
    // A byte order mark, as spreadsheets write one, is no text.
    if (input_.substr(0, 3) == "\xEF\xBB\xBF") at_ = 3;
  }
  bool done() const { return at_ >= input_.size(); }
  // The number of the line next() returns next.
  std::size_t line() const { return line_; }
  // The next line without its line end.
  std::string_view next() {
    const std::size_t end = input_.find('\n', at_);
    std::string_view line = input_.substr(at_, end == std::string_view::npos ? std::string_view::npos : end - at_);
    at_ = end == std::string_view::npos ? input_.size() : end + 1;
    ++line_;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    return line;
  }

 private:
  std::string_view input_;
  std::size_t at_ = 0;
  std::size_t line_ = 1;
};

}  // namespace fylo::tool
