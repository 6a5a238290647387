// The first half of an import: how the columns of the input become the
// fields of the card file, and each row's record text, checked before
// anything is written. The same plan then turns each row into its record
// again while the records are appended.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "fylotool/record_codec.h"
#include "fylotool/table_format.h"
#include "fylotool/table_reader.h"

namespace fylo::tool {

// What the card file takes: its field names (empty for a file without
// fields), the longest text a record may have and its margins.
struct CardShape {
  std::vector<std::string> field_names;
  std::size_t max_text = 0;
  int left_margin = 0;
  int right_margin = 76;
};

class ImportPlan {
 public:
  ImportPlan(const CardShape& shape, Format format, const EncodeOptions& options)
      : shape_(shape), format_(format), options_(options) {}

  // The record text of a row (empty for a row that holds nothing), or false
  // with the fault set. names are the reader's column names so far.
  bool record_of(const Row& row, const std::vector<std::string>& names, std::vector<std::uint8_t>& text);
  const std::string& error() const { return error_; }

 private:
  bool map_columns(const std::vector<std::string>& names);
  bool fail(std::string message) {
    error_ = std::move(message);
    return false;
  }

  CardShape shape_;
  Format format_;
  EncodeOptions options_;
  // For each input column, the field (0-based) it fills.
  std::vector<std::size_t> field_of_column_;
  std::string error_;
};

// The field names a new card file gets from the input's column names: none
// for one column named Text (as a file without fields exports), else the
// names cut to the 8 characters a field name may have. nullopt after
// setting error; notes collects names that were cut.
std::optional<std::vector<std::string>> new_field_names(const std::vector<std::string>& columns, std::string& error,
                                                        std::vector<std::string>& notes);

}  // namespace fylo::tool
