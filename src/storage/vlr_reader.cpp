// Reading VLR records in file order.
#include "storage/vlr_reader.h"

#include "storage/byte_sources.h"
#include "storage/record_text.h"

namespace fylo::storage {

// Takes bytes one by one until a zero byte after text, the end of the source or the length limit;
// a text cut at the limit leaves its rest for the next call.
template <class Bytes>
VlrText read_vlr_text(Bytes& bytes, std::span<std::uint8_t> out) {
  VlrText result;
  std::size_t k = 0;
  while (k < kMaxTextLength) {
    const int c = bytes.next();
    if (c < 0) {
      result.end_of_file = true;
      break;
    }
    if (c == kTextEnd) {
      if (k > 0) break;
      ++result.skipped;
      continue;
    }
    out[k++] = static_cast<std::uint8_t>(c);
  }
  // An end of file before any text gives length 1, the zero byte alone.
  out[k] = kTextEnd;
  result.length = k + 1;
  return result;
}

template VlrText read_vlr_text<FileBytes>(FileBytes&, std::span<std::uint8_t>);
template VlrText read_vlr_text<MemoryBytes>(MemoryBytes&, std::span<std::uint8_t>);

}  // namespace fylo::storage
