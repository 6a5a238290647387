// The probe list: the search keys compiled into the signature words that an
// index block is tested against, with the operators that say how the tests
// combine. Entries:
//
//   0-250  a trigram code: the signature word that must have the bit
//   251    "&": the value so far is widened to whole records
//   252    "|": the current alternative is finished, the next one starts
//   253    a new key line begins
//   255    end of the list
//
// A key line one of whose alternatives gives no probes (a sub-key of two
// characters, say) lets every record through and is not written at all.
// The list never holds more than kProbeListSize entries. Keys that would
// need more lose probes until they fit: a trigram code left out, or a
// whole key line left out, only lets more records through to the matcher,
// which decides on their text; the operators of the lines kept are never
// dropped, since that would join tests that must stay apart.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "search/search_keys.h"

namespace fylo::search {

namespace probe {
inline constexpr std::uint16_t kAnd = 251;
inline constexpr std::uint16_t kOr = 252;
inline constexpr std::uint16_t kLineMark = 253;
inline constexpr std::uint16_t kEnd = 255;
}  // namespace probe

inline constexpr std::size_t kProbeListSize = 80;

class ProbeList {
 public:
  ProbeList() { entries_[0] = probe::kEnd; }  // no probes: every record passes

  // The entries, the end mark last.
  std::span<const std::uint16_t> entries() const& { return std::span(entries_).first(size_ + 1); }
  std::span<const std::uint16_t> entries() const&& = delete;  // would outlive the list
  // Adds the entries before the end mark when they all fit; else changes
  // nothing and returns false.
  bool append(std::span<const std::uint16_t> run);

 private:
  std::array<std::uint16_t, kProbeListSize> entries_{};
  std::size_t size_ = 0;  // entries before the end mark
};

// The characters of a sub-key whose trigrams every matching text contains:
// its leading run of plain characters. A character that "*" follows may be
// absent from the text, so the run ends before it.
std::size_t trigram_run(std::span<const std::uint8_t> sub_key);

// Compiles the parsed lines 0 to field_count (at most 15).
ProbeList build_probe_list(const SearchKeys& keys, int field_count);

}  // namespace fylo::search
