// Record text to UTF-8 values and back, through the code page 437 table of
// the console.
#include "fylotool/record_codec.h"

#include <array>
#include <cstdio>
#include <functional>
#include <unordered_map>

#include "console/cp437.h"
#include "fylotool/utf8.h"
#include "storage/field_split.h"
#include "storage/record_text.h"

namespace fylo::tool {
namespace {

using namespace storage;

bool is_attribute_code(std::uint8_t b) {
  return b == kBoldOn || b == kBoldOff || b == kUnderlineOn || b == kUnderlineOff;
}

// Bytes that mean something in record text and so cannot stand for the
// character they show as; the zero byte ends the text.
bool is_structure_byte(std::uint8_t b) {
  return b == kTextEnd || b == kHardLineEnd || b == kSoftLineEnd || b == kFieldSeparator;
}

// The reverse of the console's glyph table, built from it once: the import
// of a large file looks up every character.
const std::unordered_map<char32_t, std::uint8_t>& glyph_bytes() {
  static const auto table = [] {
    std::unordered_map<char32_t, std::uint8_t> bytes;
    for (int b = 255; b >= 1; --b) bytes[console::cp437_to_unicode(static_cast<std::uint8_t>(b))] = static_cast<std::uint8_t>(b);
    // 0x00 and 0x20 both show as a blank; a blank is 0x20. ASCII is itself.
    for (int b = 0; b < 0x80; ++b) bytes[static_cast<char32_t>(b)] = static_cast<std::uint8_t>(b);
    return bytes;
  }();
  return table;
}

std::string describe(char32_t ch) {
  std::array<char, 16> code{};
  std::snprintf(code.data(), code.size(), "U+%04X", static_cast<unsigned>(ch));
  std::string text = "\"";
  if (ch >= 0x20) append_utf8(text, ch);
  return text + "\" (" + code.data() + ")";
}

}  // namespace

std::string field_value(std::span<const std::uint8_t> field, bool keep_codes) {
  std::string value;
  value.reserve(field.size());
  for (std::size_t i = 0; i < field.size(); ++i) {
    const std::uint8_t b = field[i];
    if (b == kTextEnd) break;
    if (b == kHardLineEnd) {
      value += '\n';
    } else if (b == kFieldSeparator) {
      // As in splitting: one line end right after a separator belongs to it.
      value += '\n';
      if (i + 1 < field.size() && (field[i + 1] == kHardLineEnd || field[i + 1] == kSoftLineEnd)) ++i;
    } else if (b == kSoftLineEnd || (is_attribute_code(b) && !keep_codes)) {
      continue;
    } else if (b >= 0x20 && b < 0x7F) {
      value += static_cast<char>(b);
    } else {
      append_utf8(value, console::cp437_to_unicode(b));
    }
  }
  return value;
}

std::vector<std::string> record_values(std::span<const std::uint8_t> text, std::size_t columns, bool keep_codes) {
  text = text.first(text_length(text));
  if (columns < 1) columns = 1;
  std::vector<std::string> values(columns);
  const FieldPointers fields = split_fields(text);
  for (std::size_t k = 1; k <= columns && k < fields.size(); ++k) {
    const std::uint8_t* p = fields[k];
    const bool last = k == columns;
    // The last column runs to the end of the text; the others to their separator.
    const std::less_equal<const std::uint8_t*> at_or_before;
    if (!at_or_before(text.data(), p) || !at_or_before(p, text.data() + text.size())) continue;  // not present
    const auto begin = static_cast<std::size_t>(p - text.data());
    const std::size_t length = last ? text.size() - begin : field_length(p);
    values[k - 1] = field_value(text.subspan(begin, length), keep_codes);
  }
  return values;
}

EncodedValue encode_value(std::string_view value, const EncodeOptions& options) {
  EncodedValue out;
  out.bytes.reserve(value.size());
  const auto& table = glyph_bytes();
  for (std::size_t at = 0; at < value.size();) {
    char32_t ch = 0;
    if (!next_utf8(value, at, ch)) {
      out.error = "invalid UTF-8";
      return out;
    }
    if (ch == U'\r' || ch == U'\n') {
      // CR LF, a bare LF and a bare CR each end a line.
      if (ch == U'\r' && at < value.size() && value[at] == '\n') ++at;
      out.bytes.push_back(kHardLineEnd);
      continue;
    }
    const auto found = table.find(ch);
    const bool usable = found != table.end() && !is_structure_byte(found->second) &&
                        (options.keep_codes || !is_attribute_code(found->second));
    if (usable) {
      out.bytes.push_back(found->second);
    } else if (options.replace) {
      out.bytes.push_back('?');
    } else {
      out.error = describe(ch) + (found == table.end() ? " has no code page 437 form"
                                                        : " stands for a code in card-file text");
      return out;
    }
  }
  return out;
}

std::vector<std::uint8_t> join_record(const std::vector<std::vector<std::uint8_t>>& fields, int left_margin,
                                      int right_margin) {
  std::vector<std::uint8_t> text;
  for (std::size_t k = 0; k < fields.size(); ++k) {
    if (k > 0) {
      text.push_back(kFieldSeparator);
      text.push_back(kHardLineEnd);
    }
    text.insert(text.end(), fields[k].begin(), fields[k].end());
  }
  if (!text.empty() && text[0] == kMarginPrefix) {
    // As the editor stores such a text: a left margin of column 0 is kept as
    // 0xFF, since a 0 would end the text at its second byte.
    constexpr std::uint8_t kStoredLeftMarginZero = 0xFF;
    const std::array<std::uint8_t, kMarginPrefixLength> prefix = {
        kMarginPrefix, left_margin == 0 ? kStoredLeftMarginZero : static_cast<std::uint8_t>(left_margin),
        static_cast<std::uint8_t>(right_margin)};
    text.insert(text.begin(), prefix.begin(), prefix.end());
  }
  return text;
}

}  // namespace fylo::tool
