// Evaluating the probe list over one block's signature words.
#include "search/block_screen.h"

#include "index/signature.h"

namespace fylo::search {

BlockScreen::BlockScreen(int strings_per_record)
    : records_per_block_(storage::index_format::records_per_block(strings_per_record)) {
  for (int p = 0; p < records_per_block_; ++p) {
    std::uint16_t bits = 0;
    for (int j = 0; j < strings_per_record; ++j) bits |= index::column_mask(p * strings_per_record + j);
    record_bits_[static_cast<std::size_t>(p)] = bits;
  }
  // Entry 0 of both tables stays zero, so a byte with no bit set widens to nothing. If a record's
  // bits are 0x00F0, widen_low_[0x10] becomes 0x00F0.
  for (unsigned b = 1; b < 256; ++b) {
    for (int p = 0; p < records_per_block_; ++p) {
      const std::uint16_t bits = record_bits_[static_cast<std::size_t>(p)];
      if ((bits & b) != 0) widen_low_[b] |= bits;
      if ((bits & (b << 8)) != 0) widen_high_[b] |= bits;
    }
  }
}

// Runs the many-block evaluation with an output of one, so both share the same logic. The word of
// a trigram code starts at byte 2 * code of the area.
std::uint16_t BlockScreen::screen_block(const ProbeList& probes, SignatureWords area) const {
  std::uint16_t value = 0;
  screen_blocks(probes, [&](std::uint16_t code) { return area.data() + 2 * code; }, std::span(&value, 1));
  return value;
}

}  // namespace fylo::search
