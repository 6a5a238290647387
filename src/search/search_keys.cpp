// Parsing the key lines into sub-keys, and putting the operators back.
#include "search/search_keys.h"

#include <algorithm>
#include <cstring>

#include "search/case_fold.h"

namespace fylo::search {

std::string_view SearchKeys::text(int i) const {
  const KeyLine& line = lines_[static_cast<std::size_t>(i)];
  // Bounded by the array size, so a line without a NUL gives all its characters and nothing past
  // its end is read.
  return {line.data(), strnlen(line.data(), line.size())};
}

void SearchKeys::erase_all() {
  for (KeyLine& line : lines_) line.fill(0);
  // With no sub-keys counted and the parsed mark cleared, a later restore cannot write old
  // operators into the blanked lines.
  counts_.fill(0);
  parsed_ = false;
}

void SearchKeys::parse_search_keys(int field_count) {
  // Parsing the parsed form again would end each line at its first sub-key.
  if (parsed_) restore_key_operators();
  // Lines past field_count keep their text but stay at zero sub-keys, so old text in them takes no
  // part in the search.
  counts_.fill(0);
  const int last = std::clamp(field_count, 0, kMaxFieldLines);
  for (int i = 0; i <= last; ++i) {
    KeyLine& line = lines_[static_cast<std::size_t>(i)];
    auto& entries = table_[static_cast<std::size_t>(i)];
    std::uint8_t& count = counts_[static_cast<std::size_t>(i)];
    // The scan below stops only at a NUL, so the last byte must be one.
    line.back() = 0;
    if (line[0] == 0) continue;
    entries[count++] = SubKey{};
    int operators = 0;
    for (std::size_t pos = 0; line[pos] != 0; ++pos) {
      const char c = line[pos];
      if (c != kAndOperator && c != kOrOperator) {
        line[pos] = static_cast<char>(fold_case(static_cast<std::uint8_t>(c)));
        continue;
      }
      line[pos] = 0;
      // Nine operators already make ten sub-keys, a full table row; a tenth would need an eleventh
      // entry.
      if (++operators == kMaxSubKeys) {
        // The line is cut here for good: the rest is not shown again either.
        std::fill(line.begin() + static_cast<std::ptrdiff_t>(pos), line.end(), 0);
        break;
      }
      SubKey& next = entries[count++];
      next = SubKey{};
      next.start = static_cast<std::uint8_t>(pos + 1);
      next.joined_by = c;
    }
    // Lengths wait until the whole line is split, since each sub-key ends at the NUL that replaced
    // its operator. "Ab&cd|e" gives starts 0, 3 and 6 with lengths 2, 2 and 1; two operators side
    // by side give a sub-key of length 0.
    for (std::size_t k = 0; k < count; ++k) {
      SubKey& key = entries[k];
      key.length = static_cast<std::uint8_t>(strnlen(line.data() + key.start, line.size() - key.start));
      key.pattern = Pattern(sub_key_text(i, key));
    }
  }
  parsed_ = true;
}

void SearchKeys::restore_key_operators() {
  if (!parsed_) return;
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    // Starts at 1 because a line's first sub-key has no operator before it: its start is 0, and
    // start - 1 would fall outside the line.
    for (std::size_t k = 1; k < counts_[i]; ++k) {
      const SubKey& key = table_[i][k];
      lines_[i][key.start - 1u] = key.joined_by;
    }
  }
  parsed_ = false;
}

std::span<const SubKey> SearchKeys::sub_keys(int i) const {
  const auto line = static_cast<std::size_t>(i);
  return std::span(table_[line]).first(counts_[line]);
}

std::span<const std::uint8_t> SearchKeys::sub_key_text(int i, const SubKey& key) const {
  const KeyLine& line = lines_[static_cast<std::size_t>(i)];
  return {reinterpret_cast<const std::uint8_t*>(line.data()) + key.start, key.length};
}

}  // namespace fylo::search
