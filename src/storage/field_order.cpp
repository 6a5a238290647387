// Rewriting a record by a file's field order.
#include "storage/field_order.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "storage/field_split.h"
#include "storage/record_text.h"

namespace fylo::storage {

// Turns a slot's stored list of field letters into a rewritten record: the text is split, the
// chosen fields are gathered in a local buffer, and the result is copied back over the text.
std::string_view field_order(const FileSlot& slot) {
  const auto& order = slot.fields.selection;
  return {order.data(), ::strnlen(order.data(), order.size())};
}

void apply_field_selection(const FileSlot& slot, std::span<std::uint8_t> text) {
  const std::string_view order = field_order(slot);
  if (order.empty() || slot.number_of_fields == 0 || text.empty()) return;
  const FieldPointers fields = split_fields(text);
  // Built aside because the field pointers point into text, which must stay unchanged until the
  // last field is copied.
  std::array<std::uint8_t, kMaxTextLength + 1> rewritten;
  const std::size_t room = std::min(kMaxTextLength, text.size() - 1);
  std::size_t n = 0;
  for (const char letter : order) {
    // 'A' gives 1 and 'C' gives 3; characters outside the range go to field 1 or 32.
    const int k = std::clamp(letter - 'A' + 1, 1, kLastSplitField);
    const std::uint8_t* field = fields[static_cast<std::size_t>(k)];
    const std::size_t length = std::min(field_length(field), room - n);
    std::copy_n(field, length, rewritten.begin() + static_cast<std::ptrdiff_t>(n));
    n += length;
    // Stopping here leaves n at most room, so the end byte below still fits.
    if (room - n < 2) break;
    rewritten[n++] = kFieldSeparator;
    rewritten[n++] = kHardLineEnd;
  }
  rewritten[n++] = kTextEnd;
  std::copy_n(rewritten.begin(), n, text.begin());
}

}  // namespace fylo::storage
