// Measuring record texts.
#include "storage/record_text.h"

#include <algorithm>
#include <cstring>

namespace fylo::storage {

// Only the first kMaxTextLength bytes are searched: a 5000-byte buffer without a zero there
// measures 4800, while a zero at index 7 gives 8.
std::size_t text_length(std::span<const std::uint8_t> text) {
  const std::size_t limit = std::min(text.size(), kMaxTextLength);
  const void* zero = std::memchr(text.data(), kTextEnd, limit);
  if (!zero) return limit;
  return std::min(static_cast<std::size_t>(static_cast<const std::uint8_t*>(zero) - text.data()) + 1,
                  kMaxTextLength);
}

}  // namespace fylo::storage
