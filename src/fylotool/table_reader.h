// Reading a table of records in csv, tsv, rec or text form from input held
// in memory. A reader hands out one row at a time and stops at the first
// fault, which it names with its line.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "fylotool/table_format.h"

namespace fylo::tool {

struct Row {
  std::size_t line = 0;  // where the row begins, from 1
  // By column; a rec record may give fewer values than there are names.
  std::vector<std::string> values;
};

class TableReader {
 public:
  virtual ~TableReader() = default;
  // The next row; false at the end of the input or at a fault.
  virtual bool next(Row& row) = 0;
  // The column names. A rec input names a column when a record first has it.
  const std::vector<std::string>& names() const { return names_; }
  bool failed() const { return !error_.empty(); }
  const std::string& error() const { return error_; }
  std::size_t error_line() const { return error_line_; }

 protected:
  bool fail(std::size_t line, std::string message) {
    error_line_ = line;
    error_ = std::move(message);
    return false;
  }
  std::vector<std::string> names_;

 private:
  std::string error_;
  std::size_t error_line_ = 0;
};

// The input must outlive the reader. text is not json: json is written only.
std::unique_ptr<TableReader> make_table_reader(Format format, std::string_view input);

}  // namespace fylo::tool
