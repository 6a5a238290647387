// A record's text against the values that fylotool exchanges with the world:
// one UTF-8 string per field. Record text is code page 437 with line ends,
// field separators and attribute codes of its own; a value is plain text
// whose newlines are the record's hard line ends.
//
//   record text            value
//   13 hard line end       "\n"
//   10 soft line end       nothing: a line broken by word wrap is joined
//   18 field separator     the end of one value and the start of the next
//   bold, underline codes  left out, or with keep_codes their glyphs ò ó ù ú
//   margin prefix          left out
//   any other byte         its code page 437 character in UTF-8
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace fylo::tool {

// The values of a record's fields 1 to columns (at least one). Text past the
// last column's separator stays in the last value, each further separator
// becoming a newline, so that nothing of the record is lost.
std::vector<std::string> record_values(std::span<const std::uint8_t> text, std::size_t columns, bool keep_codes);

// One field's bytes as a value.
std::string field_value(std::span<const std::uint8_t> field, bool keep_codes);

struct EncodeOptions {
  bool keep_codes = false;  // ò ó ù ú stand for the attribute codes
  bool replace = false;     // a character without a byte becomes "?"
};

// A value's bytes, or what is wrong with it: the first character that has
// no byte in record text, or malformed UTF-8.
struct EncodedValue {
  std::vector<std::uint8_t> bytes;
  std::string error;
  bool ok() const { return error.empty(); }
};
EncodedValue encode_value(std::string_view value, const EncodeOptions& options);

// The record text of field values (one value for a file without fields):
// separators between fields as the editor writes them, and a margin prefix
// with the file's margins when the text would begin with a 5 of its own. No
// zero byte is added.
std::vector<std::uint8_t> join_record(const std::vector<std::vector<std::uint8_t>>& fields, int left_margin,
                                      int right_margin);

}  // namespace fylo::tool
