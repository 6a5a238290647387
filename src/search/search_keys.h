// The search key lines and the sub-key table that parsing makes of them.
//
// Line 0 is the Global line, line k the line of field k. The lines live for
// the whole run and keep their text between searches. Parsing works in
// place: letters are folded to lower case for good, and every "&" and "|"
// becomes the NUL that ends the sub-key before it, until
// restore_key_operators puts the operators back for the user to see.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "search/pattern.h"
#include "search/search_limits.h"

namespace fylo::search {

inline constexpr char kAndOperator = '&';
inline constexpr char kOrOperator = '|';

using KeyLine = std::array<char, kKeyLineSize>;

struct SubKey {
  std::uint8_t start = 0;   // position in the line
  std::uint8_t length = 0;  // characters up to the NUL that ends it
  char joined_by = kAndOperator;  // the operator before it; "&" for a line's first
  Pattern pattern;
};

// Whether a line of "&" groups joined by "|" holds: some group all of whose
// sub-keys are found. found(k) tells whether the k-th is; it is asked only
// while the group of that sub-key may still hold.
template <class Key, class Found>
bool line_holds(std::span<const Key> subs, Found&& found) {
  bool group = true;
  for (std::size_t k = 0; k < subs.size(); ++k) {
    if (subs[k].joined_by == kOrOperator) {
      if (group) return true;
      group = true;
    }
    if (group && !found(k)) group = false;
  }
  return group;
}

class SearchKeys {
 public:
  // Line i for the key-entry screen to edit: at most kKeyLength characters
  // and a NUL. Edit only lines that are not in parsed form.
  std::span<char, kKeyLineSize> line(int i) { return lines_[static_cast<std::size_t>(i)]; }
  // The text of line i up to its NUL (in parsed form, its first sub-key).
  std::string_view text(int i) const;
  void erase_all();

  // Parses lines 0 to field_count (at most 15) into the sub-key table;
  // every other line counts as empty. A line keeps at most kMaxSubKeys
  // sub-keys: its 10th operator and all text after it are dropped.
  void parse_search_keys(int field_count);
  // Puts back every operator that the last parse replaced.
  void restore_key_operators();
  bool parsed() const { return parsed_; }

  // The sub-keys of line i in order; none for an empty line.
  std::span<const SubKey> sub_keys(int i) const;
  std::span<const std::uint8_t> sub_key_text(int i, const SubKey& key) const;

 private:
  std::array<KeyLine, kKeyLineCount> lines_{};
  std::array<std::array<SubKey, kMaxSubKeys>, kKeyLineCount> table_{};
  std::array<std::uint8_t, kKeyLineCount> counts_{};
  bool parsed_ = false;
};

}  // namespace fylo::search
