// Small helpers for the search tests: key lines typed as strings, records
// built from their fields, and a block's signature area made from records.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "index/signature.h"
#include "search/search_keys.h"
#include "storage/index_format.h"

namespace fylo::search::testing {

inline std::span<const std::uint8_t> bytes(std::string_view s) {
  return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

inline void type_line(SearchKeys& keys, int line, std::string_view text) {
  std::span<char, kKeyLineSize> buffer = keys.line(line);
  std::fill(buffer.begin(), buffer.end(), 0);
  std::memcpy(buffer.data(), text.data(), std::min(text.size(), kKeyLength));
}

// Keys typed on the given lines and parsed for a file with field_count fields.
inline SearchKeys parsed_keys(std::initializer_list<std::pair<int, std::string_view>> lines, int field_count) {
  SearchKeys keys;
  for (const auto& [line, text] : lines) type_line(keys, line, text);
  keys.parse_search_keys(field_count);
  return keys;
}

// A record of a file with fields: each field but the last ends in 18 13,
// as the editor writes them; the zero byte ends the text.
inline std::string record_of(std::initializer_list<std::string_view> fields) {
  std::string text;
  std::size_t k = 0;
  for (std::string_view f : fields) {
    if (k++ != 0) text += "\x12\r";
    text += f;
  }
  text += '\0';
  return text;
}

using Area = std::array<std::uint8_t, storage::index_format::kSignatureAreaSize>;

// The signature area of a block holding these records at positions 0, 1, ...
inline Area block_of(int strings_per_record, const std::vector<std::string>& records) {
  Area area{};
  for (std::size_t p = 0; p < records.size(); ++p)
    index::compute_signature(strings_per_record, static_cast<int>(p) * strings_per_record, bytes(records[p]),
                             area);
  return area;
}

}  // namespace fylo::search::testing
