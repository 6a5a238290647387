// Writing records as a table in one of the formats of table_format.h.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "fylotool/output_sink.h"
#include "fylotool/table_format.h"

namespace fylo::tool {

class TableWriter {
 public:
  virtual ~TableWriter() = default;
  // A new table of these field names begins (a search over several files
  // begins one per file); file names the card file where the format has room.
  virtual void begin(const std::vector<std::string>& names, std::string_view file) = 0;
  virtual void record(std::int32_t number, const std::vector<std::string>& values) = 0;
  // After the last table.
  virtual void end() {}
  // Values the format cannot hold as they are, written changed (rec: a line
  // ending in a backslash, which joins the next line, gets a blank after it).
  virtual std::size_t changed_values() const { return 0; }
};

std::unique_ptr<TableWriter> make_table_writer(Format format, OutputSink& out);

// A field name as recutils allows it: letters, digits and "_", beginning with
// a letter; any other character becomes "_".
std::string rec_field_name(std::string_view name);

}  // namespace fylo::tool
