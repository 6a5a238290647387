// Card files for the transfer scenarios, and what a test reads back: the
// records of a file and whether its index holds the signature strings of
// exactly those records.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "index/signature.h"
#include "search_scenario.h"
#include "storage/byte_coding.h"
#include "storage/index_format.h"

namespace fylo::testing {

inline std::span<const std::uint8_t> bytes_of(std::string_view s) {
  return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

// The texts of a fixed-length file's records, each up to its zero byte.
inline std::vector<std::string> fixed_texts(const std::string& file, std::size_t size) {
  std::vector<std::string> texts;
  for (std::size_t p = 256; p + size <= file.size(); p += size) {
    const std::string record = file.substr(p, size);
    texts.push_back(record.substr(0, record.find('\0')));
  }
  return texts;
}

// Record n's text for a VLR file, found through the places in its index.
inline std::vector<std::string> vlr_texts(const std::string& source, const std::string& map, int strings) {
  const int per_block = storage::index_format::records_per_block(strings);
  const std::size_t block = storage::index_format::block_size(true, per_block);
  std::vector<std::string> texts;
  for (std::size_t n = 1;; ++n) {
    const std::size_t at = (n / static_cast<std::size_t>(per_block) + 1) * block;
    if (at + block > map.size()) break;
    const std::size_t p = n % static_cast<std::size_t>(per_block);
    const auto offset = static_cast<std::int32_t>(storage::decode_fixed32(bytes_of(map), at + 4 * p));
    const auto length = static_cast<std::int16_t>(storage::decode_fixed16(bytes_of(map), at + 4 * per_block + 2 * p));
    if (offset < 0 || length < 0) break;
    const std::string text = source.substr(static_cast<std::size_t>(offset), static_cast<std::size_t>(length));
    texts.push_back(text.substr(0, text.find('\0')));
  }
  return texts;
}

// Every data block of the index holds the signature strings of the texts
// given (record 1 first) and nothing else.
inline void expect_signatures_of(const std::string& map, const std::vector<std::string>& texts, int strings,
                                 bool fixed, const std::string& what) {
  const int per_block = storage::index_format::records_per_block(strings);
  const std::size_t block = storage::index_format::block_size(!fixed, per_block);
  const std::size_t area_at = fixed ? 0 : storage::index_format::kPlaceEntrySize * static_cast<std::size_t>(per_block);
  const std::size_t needed = texts.size() / static_cast<std::size_t>(per_block) + 1;
  ASSERT_GE(map.size() / block, needed + 1) << what << ": the index holds a block for every record";
  for (std::size_t b = 1; b < map.size() / block; ++b) {
    std::array<std::uint8_t, storage::index_format::kSignatureAreaSize> expected{};
    for (int p = 0; p < per_block; ++p) {
      const std::size_t n = (b - 1) * static_cast<std::size_t>(per_block) + static_cast<std::size_t>(p);
      if (n < 1 || n > texts.size()) continue;
      const std::string text = texts[n - 1] + '\0';
      index::compute_signature(strings, p * strings, bytes_of(text), expected);
    }
    const std::string stored = map.substr(b * block + area_at, expected.size());
    ASSERT_EQ(stored, std::string(expected.begin(), expected.end())) << what << ": block " << b;
  }
}

}  // namespace fylo::testing
