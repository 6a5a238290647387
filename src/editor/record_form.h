// What the layout and the gathering need to know of the file a record
// belongs to: its fields and their definitions, and its own margins. Built
// from a file slot, or by hand where no file is involved (tests, a record
// shown on its own).
#pragma once

#include <array>
#include <cstdint>

#include "editor/line_buffer.h"
#include "storage/file_slot.h"

namespace fylo::editor {

// Field numbers index the tables directly, 1 to number_of_fields.
inline constexpr int kFormFields = storage::kMaxFields + 1;
inline constexpr int kFieldsLeftMargin = 10;  // text after the names in columns 0-8

struct FieldDefinition {
  std::uint8_t kind = storage::field_kind::kPlain;
  int width = 0;
  int decimals = 0;
  std::array<char, storage::kFieldMaskSize> mask{};
};

struct RecordForm {
  int number_of_fields = 0;  // 0 to 26
  Margins file_margins{0, 76};
  // The longest text a record of the file can hold: a fixed-length file
  // stores its record size, anything else what the editor gathers.
  std::size_t max_characters = kMaxEditedLength;
  std::array<std::array<std::uint8_t, kFieldNameColumns>, kFormFields> names{};
  std::array<FieldDefinition, kFormFields> fields{};

  bool has_fields() const { return number_of_fields > 0; }
};

RecordForm record_form_from_slot(const storage::FileSlot& slot);

// The margins a layout uses, from the record's own or the file's:
// a file with fields always starts its text in column 10; otherwise a left
// margin outside 0-70 becomes 0, and a right margin outside 10-78, or not
// past the left margin, becomes 78.
Margins apply_margin_rules(Margins m, int number_of_fields);

// The margins a record laid out without a margin prefix gets.
inline Margins file_margins_in_effect(const RecordForm& form) {
  return apply_margin_rules(form.file_margins, form.number_of_fields);
}

}  // namespace fylo::editor
