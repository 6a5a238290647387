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
  for (unsigned b = 1; b < 256; ++b) {
    for (int p = 0; p < records_per_block_; ++p) {
      const std::uint16_t bits = record_bits_[static_cast<std::size_t>(p)];
      if ((bits & b) != 0) widen_low_[b] |= bits;
      if ((bits & (b << 8)) != 0) widen_high_[b] |= bits;
    }
  }
}

std::uint16_t BlockScreen::screen_block(const ProbeList& probes, SignatureWords area) const {
  constexpr std::uint16_t kAll = 0xFFFF;
  std::uint16_t total = kAll;
  std::uint16_t alternatives = 0;
  std::uint16_t current = kAll;
  for (const std::uint16_t entry : probes.entries()) {
    if (entry < index::kTrigramModulus) {
      current &= static_cast<std::uint16_t>(area[2 * entry] | area[2 * entry + 1] << 8);
      continue;
    }
    switch (entry) {
      case probe::kAnd:
        current = widen(current);
        break;
      case probe::kOr:
        alternatives |= current;
        current = kAll;
        break;
      default:  // a line mark or the end
        total &= widen(static_cast<std::uint16_t>(alternatives | current));
        alternatives = 0;
        current = kAll;
        if (entry == probe::kEnd || total == 0) return total;
        break;
    }
  }
  return total;
}

}  // namespace fylo::search
