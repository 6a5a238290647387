// Screening a block of the signature index against the probe list: one AND
// of a signature word tests every record of the block at once. A record
// passes when its text may match the keys; only those are read and matched.
//
// Values are 16-bit words with one bit per column, the bits of a record
// being the columns of its D signature strings. Within one sub-key the
// trigrams are combined column by column (they come from one word of the
// text, which lies in one signature string); across "&", "|" and key lines
// the results are combined per record, by widening: a record keeps all its
// bits when any of them is set.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>

#include "index/signature.h"

#include "search/probe_list.h"
#include "storage/index_format.h"

namespace fylo::search {

using SignatureWords = std::span<const std::uint8_t, storage::index_format::kSignatureAreaSize>;

class BlockScreen {
 public:
  // strings_per_record is the file's D: 1, 2, 4, 8 or 16.
  explicit BlockScreen(int strings_per_record);

  int records_per_block() const { return records_per_block_; }
  // The columns of the record at position p of a block.
  std::uint16_t record_bits(int p) const { return record_bits_[static_cast<std::size_t>(p)]; }
  std::uint16_t widen(std::uint16_t value) const {
    return static_cast<std::uint16_t>(widen_low_[value & 0xFF] | widen_high_[value >> 8]);
  }

  // The value whose bits tell which records of the block pass.
  std::uint16_t screen_block(const ProbeList& probes, SignatureWords area) const;
  // The same for many blocks at once: words(code) gives the word of that
  // trigram code for each block, out.size() of them (2 bytes each, as the
  // block holds them); out gets each block's value.
  template <class Words>
  void screen_blocks(const ProbeList& probes, const Words& words, std::span<std::uint16_t> out) const;
  bool passes(std::uint16_t value, int p) const { return (value & record_bits(p)) != 0; }

 private:
  int records_per_block_;
  std::array<std::uint16_t, storage::index_format::kColumns> record_bits_{};
  // The widened value of each low and high byte on its own: a record's
  // bits lie in one byte, or (D = 16) are the whole word.
  std::array<std::uint16_t, 256> widen_low_{};
  std::array<std::uint16_t, 256> widen_high_{};
};

template <class Words>
void BlockScreen::screen_blocks(const ProbeList& probes, const Words& words, std::span<std::uint16_t> out) const {
  constexpr std::uint16_t kAll = 0xFFFF;
  constexpr std::size_t kLanes = 256;  // blocks evaluated side by side
  for (std::size_t from = 0; from < out.size(); from += kLanes) {
    const std::size_t n = std::min(kLanes, out.size() - from);
    const std::span<std::uint16_t> total = out.subspan(from, n);
    std::array<std::uint16_t, kLanes> alternatives{};
    std::array<std::uint16_t, kLanes> current;
    std::fill(total.begin(), total.end(), kAll);
    current.fill(kAll);
    for (const std::uint16_t entry : probes.entries()) {
      if (entry < index::kTrigramModulus) {
        const std::uint8_t* word = words(entry) + 2 * from;
        for (std::size_t k = 0; k < n; ++k)
          current[k] &= static_cast<std::uint16_t>(word[2 * k] | word[2 * k + 1] << 8);
        continue;
      }
      switch (entry) {
        case probe::kAnd:
          for (std::size_t k = 0; k < n; ++k) current[k] = widen(current[k]);
          break;
        case probe::kOr:
          for (std::size_t k = 0; k < n; ++k) alternatives[k] |= current[k];
          current.fill(kAll);
          break;
        default:  // a line mark or the end
          for (std::size_t k = 0; k < n; ++k) total[k] &= widen(static_cast<std::uint16_t>(alternatives[k] | current[k]));
          alternatives.fill(0);
          current.fill(kAll);
          break;
      }
      if (entry == probe::kEnd) break;
    }
  }
}

}  // namespace fylo::search
