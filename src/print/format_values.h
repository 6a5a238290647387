// The values the codes of a format's body pour into the page image: field
// values and names, the file name, the record number and three computed
// numbers.
//
//   @A .. @Z     the value of field 1 .. 26 (a file without fields has one,
//                the whole record); a letter past the fields prints itself
//   @a .. @z     the name of that field, or the letter
//   @*           the file name
//   @#[-][d[d]]  the record number: '-' aligns left, d is the width, and a
//                second digit follows only a first digit 0 (zero fill)
//   @ 230 X Y    the mean of fields X and Y, leaving out a zero
//   @ 235 X Y    field X divided by field Y
//   @ 228 W X Y Z  the mean of W/X and Y/Z, leaving out a zero ratio
//   @ other      that character ("@@" is one @)
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "editor/record_form.h"
#include "storage/field_split.h"

namespace fylo::print {

inline constexpr std::uint8_t kMeanCode = 230;        // µ
inline constexpr std::uint8_t kRatioCode = 235;       // δ
inline constexpr std::uint8_t kMeanOfRatiosCode = 228;  // Σ

// The record a page image is built for. The text must end with a NUL
// within its span.
struct PrintedRecord {
  std::span<const std::uint8_t> text;
  std::int32_t number = 0;
  const editor::RecordForm* form = nullptr;
  std::string_view file_name;
};

struct CodeValue {
  std::span<const std::uint8_t> text;  // valid until the next value_of
  int length = 1;                      // the code's characters in the template
};

class RecordValues {
 public:
  explicit RecordValues(const PrintedRecord& record);

  // The value of the code that starts with the '@' at code[0]; code runs to
  // the end of the template line's text.
  CodeValue value_of(std::span<const std::uint8_t> code);
  // The record number as "%<flags><width>ld" prints it; flags "-" or "0".
  std::span<const std::uint8_t> record_number(std::string_view flags_and_width);

 private:
  std::span<const std::uint8_t> field_value(int k) const;
  std::span<const std::uint8_t> field_name(int k) const;
  float field_number(std::uint8_t letter) const;
  std::span<const std::uint8_t> computed(std::uint8_t code, std::span<const std::uint8_t> letters);
  std::span<const std::uint8_t> own_text(std::string_view text);

  const PrintedRecord& record_;
  storage::FieldPointers fields_;
  int value_fields_;  // the fields a letter may name
  // Longer than any number "%7.3f" or "%ld" prints.
  std::array<std::uint8_t, 64> own_{};
};

// "%7.3f" of the value, whatever the locale; a blank when undefined.
std::string_view format_computed(float value, std::span<char> out);

}  // namespace fylo::print
