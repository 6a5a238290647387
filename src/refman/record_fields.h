// The fields of a record, as the Reference Manager reads them: a copy of the
// record's text (so that no field is read past its end) split into fields.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "storage/field_split.h"

namespace fylo::refman {

class RecordFields {
 public:
  // The text up to its zero byte, at most 4800 bytes.
  explicit RecordFields(std::span<const std::uint8_t> record);
  RecordFields(const RecordFields&) = delete;
  RecordFields& operator=(const RecordFields&) = delete;

  // Field k (1-32) up to the next separator or the end; empty when absent.
  std::string_view field(int k) const;
  // Where field k begins in the text, or nothing when the record has fewer
  // fields.
  std::optional<std::size_t> field_start(int k) const;
  // The text without its zero byte.
  std::string_view text() const;

 private:
  std::vector<std::uint8_t> text_;  // NUL-terminated
  storage::FieldPointers fields_;
};

// The text up to its first byte below 32: the first line of a field.
std::string_view first_line(std::string_view text);

}  // namespace fylo::refman
