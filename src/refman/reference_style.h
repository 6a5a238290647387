// A citation style as the Reference Manager holds it: the nine texts taken
// from fields 3 to 11 of a style record of a Reference Style File, and the
// et-al numbers read from its et-al rule.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace fylo::refman {

// The style values, in the order of their fields (field 3 first).
enum class StyleValue : std::size_t {
  kTemplate,          // literal text with the placeholders @A @T @J @Y @V @P
  kAuthorPattern,     // letters A-L naming the name parts of each author
  kTwoAuthors,        // between the two authors of a two-author reference
  kBeforeLastAuthor,  // before the last of three or more authors
  kEtAlRule,          // "N,M": with N or more authors only the first M are listed
  kTitleCase,         // U or L: the initials of the title's later words
  kJournal,           // D drops periods; U as second letter underlines
  kVolume,            // B: bold
  kPages,             // F first page, C shortened range, else the full range
};
inline constexpr std::size_t kStyleValues = 9;
inline constexpr int kFirstStyleField = 3;
// All nine values together; what lies beyond is cut.
inline constexpr std::size_t kStyleCharacters = 100;
// An et-al number that never applies.
inline constexpr int kNoEtAl = 99;

struct EtAlNumbers {
  int authors = kNoEtAl;  // N: the rule applies from this many authors on
  int listed = kNoEtAl;   // M: the authors listed before ", et al"
};

struct ReferenceStyle {
  std::array<std::string, kStyleValues> values;
  EtAlNumbers et_al;

  const std::string& value(StyleValue v) const { return values[static_cast<std::size_t>(v)]; }
  // Letter i of a value, 0 when the value is shorter.
  char letter(StyleValue v, std::size_t i = 0) const {
    const std::string& s = value(v);
    return i < s.size() ? s[i] : '\0';
  }
};

// The et-al numbers of a rule such as "3,1": N from its first digit (below 2,
// or no digit, gives 99), M from the digit after a comma (99 without the
// comma, at least 1).
EtAlNumbers parse_et_al_rule(std::string_view rule);

// The style a style record describes. Each value is the first line of its
// field (up to the first byte below 32); a field the record lacks is empty.
ReferenceStyle style_from_record(std::span<const std::uint8_t> record);

}  // namespace fylo::refman
