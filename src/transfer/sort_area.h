// The sorts' work area: a table of 4-byte entries, each the place of one key
// string, followed by the key strings. It is the buffer that holds an index
// loaded into memory, so whoever builds keys unloads that index first.
//
//   bytes 0 .. 15999        the sort table, kSortLimit entries of 4 bytes:
//                           the offset of the entry's key string in the area
//   bytes 16000 ..          the key strings, one after the other
//
// A key string is the record's offset within its range ("%4d"), a blank, the
// key text and a zero byte; the sort compares the key texts only.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>

#include "storage/card_files.h"

namespace fylo::transfer {

// The most records one sort takes, in the question and in the key building.
inline constexpr std::int32_t kSortLimit = 4000;

inline constexpr std::size_t kSortEntrySize = 4;
inline constexpr std::size_t kSortTableSize = kSortLimit * kSortEntrySize;
inline constexpr std::size_t kKeyOffsetWidth = 4;                    // "%4d"
inline constexpr std::size_t kKeyTextStart = kKeyOffsetWidth + 1;    // after the blank
inline constexpr std::size_t kPlainKeyLength = 20;   // a file without fields
inline constexpr std::size_t kFieldKeyLength = 15;   // each of the two sort fields
inline constexpr std::size_t kLongestKeyText = 2 * kFieldKeyLength;
static_assert(kLongestKeyText >= kPlainKeyLength);
inline constexpr std::size_t kLongestKeyString = kKeyTextStart + kLongestKeyText + 1;
// Room for kSortLimit keys of the longest kind, so that no key runs past it.
inline constexpr std::size_t kSortAreaSize = kSortTableSize + kSortLimit * kLongestKeyString;
static_assert(kSortAreaSize <= storage::kMemoryIndexSize, "the memory index must hold the sort area");

class SortArea {
 public:
  explicit SortArea(std::span<std::uint8_t> bytes) : bytes_(bytes.first(kSortAreaSize)) {}

  std::span<std::uint8_t> key_area() { return bytes_.subspan(kSortTableSize); }

  // The offset within the area of entry i's key string.
  std::uint32_t entry(int i) const {
    std::uint32_t at;
    std::memcpy(&at, bytes_.data() + static_cast<std::size_t>(i) * kSortEntrySize, sizeof at);
    return at;
  }
  void set_entry(int i, std::uint32_t at) {
    std::memcpy(bytes_.data() + static_cast<std::size_t>(i) * kSortEntrySize, &at, sizeof at);
  }
  void swap_entries(int i, int j) {
    const std::uint32_t a = entry(i);
    set_entry(i, entry(j));
    set_entry(j, a);
  }

  // Entry i's whole key string, without its zero byte.
  std::string_view key_string(int i) const {
    const std::size_t at = std::min<std::size_t>(entry(i), bytes_.size() - 1);
    const char* p = reinterpret_cast<const char*>(bytes_.data() + at);
    return {p, ::strnlen(p, bytes_.size() - at)};
  }
  // Entry i's key text: what the sort compares.
  const char* key_text(int i) const {
    return reinterpret_cast<const char*>(bytes_.data() + entry(i) + kKeyTextStart);
  }

 private:
  std::span<std::uint8_t> bytes_;
};

inline SortArea sort_area(storage::CardFiles& files) { return SortArea(files.memory_index); }

}  // namespace fylo::transfer
