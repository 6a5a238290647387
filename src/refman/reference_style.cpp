// Reading a style record.
#include "refman/reference_style.h"

#include "refman/record_fields.h"

namespace fylo::refman {
namespace {

// The -1 lies below every lower limit, so one comparison catches both a missing digit and one too
// small.
int digit_value(char c) { return c >= '0' && c <= '9' ? c - '0' : -1; }

}  // namespace

EtAlNumbers parse_et_al_rule(std::string_view rule) {
  EtAlNumbers n;
  const int authors = rule.empty() ? -1 : digit_value(rule[0]);
  n.authors = authors < 2 ? kNoEtAl : authors;
  // Without the comma, listed stays at kNoEtAl: "6" gives 6 and 99, while "6,0" gives 6 and 1.
  if (rule.size() > 1 && rule[1] == ',') {
    const int listed = rule.size() > 2 ? digit_value(rule[2]) : -1;
    n.listed = listed < 1 ? 1 : listed;
  }
  return n;
}

ReferenceStyle style_from_record(std::span<const std::uint8_t> record) {
  const RecordFields fields(record);
  ReferenceStyle style;
  // The values share this room in field order: a template of 90 characters leaves 10 for all the
  // others, and once it is used up the later values are empty.
  std::size_t room = kStyleCharacters;
  for (std::size_t v = 0; v < kStyleValues; ++v) {
    std::string_view text = first_line(fields.field(kFirstStyleField + static_cast<int>(v)));
    text = text.substr(0, room);
    room -= text.size();
    style.values[v] = text;
  }
  style.et_al = parse_et_al_rule(style.value(StyleValue::kEtAlRule));
  return style;
}

}  // namespace fylo::refman
