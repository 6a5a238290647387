// Records of a VLR card file taken in file order, as one does without its
// index: zero bytes between records are skipped, a record ends at its zero
// byte, and at most 4800 bytes make one record.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace fylo::storage {

struct VlrText {
  std::size_t length = 0;      // bytes stored, with the zero byte that ends them
  std::size_t skipped = 0;     // zero bytes passed before the text
  bool end_of_file = false;    // the file ended before a zero byte did
};

// Reads one record into out (at least 4801 bytes) and ends it with a zero byte.
template <class Bytes>
VlrText read_vlr_text(Bytes& bytes, std::span<std::uint8_t> out);

}  // namespace fylo::storage
