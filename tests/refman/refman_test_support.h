// Helpers for the Reference Manager's tests: records written as their
// fields, styles written as the values of their fields 3 to 11.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

#include "refman/reference_style.h"

namespace fylo::refman::testing {

inline const std::string kSep = "\x12\r";  // a field separator as the editor writes it
inline const std::string kUnderlineOn = "\x97", kUnderlineOff = "\xA3";
inline const std::string kBoldOn = "\x95", kBoldOff = "\xA2";

inline std::string join_fields(std::initializer_list<std::string> fields) {
  std::string text;
  bool first = true;
  for (const std::string& f : fields) {
    if (!first) text += kSep;
    text += f;
    first = false;
  }
  return text;
}

// The text with its zero byte, as a record buffer holds it.
inline std::span<const std::uint8_t> record_bytes(const std::string& text) {
  return {reinterpret_cast<const std::uint8_t*>(text.c_str()), text.size() + 1};
}

struct StyleValues {
  std::string templ = "@A (@Y) @T. @J @V:@P.";
  std::string pattern = "ABCDEFGHIJKL";
  std::string two = " and ";
  std::string last = ", and ";
  std::string et_al;
  std::string title_case;
  std::string journal;
  std::string volume;
  std::string pages;
};

// A style record: a name and a note in fields 1 and 2, the values after.
inline std::string style_record(const StyleValues& v) {
  return join_fields({"NAME", "note", v.templ, v.pattern, v.two, v.last, v.et_al, v.title_case, v.journal,
                      v.volume, v.pages});
}

inline ReferenceStyle style_of(const StyleValues& v) {
  const std::string record = style_record(v);
  return style_from_record(record_bytes(record));
}

}  // namespace fylo::refman::testing
