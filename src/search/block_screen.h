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

#include <array>
#include <cstdint>
#include <span>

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
  bool passes(std::uint16_t value, int p) const { return (value & record_bits(p)) != 0; }

 private:
  int records_per_block_;
  std::array<std::uint16_t, storage::index_format::kColumns> record_bits_{};
  // The widened value of each low and high byte on its own: a record's
  // bits lie in one byte, or (D = 16) are the whole word.
  std::array<std::uint16_t, 256> widen_low_{};
  std::array<std::uint16_t, 256> widen_high_{};
};

}  // namespace fylo::search
