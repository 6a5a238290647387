// Field splitting over a record text.
#include "storage/field_split.h"

#include <algorithm>

#include "storage/record_text.h"

namespace fylo::storage {
namespace {
// Finds where each field of a record text begins and how long it is, without copying. Missing
// fields share this one-byte empty text, so every pointer can be passed to field_length.
constexpr std::uint8_t kEmptyText[1] = {kTextEnd};
}

FieldPointers split_fields(std::span<const std::uint8_t> text) {
  FieldPointers fields;
  fields.fill(kEmptyText);
  if (text.empty()) return fields;
  const std::size_t limit = std::min(text.size(), kMaxTextLength);
  std::size_t i = std::min(text_start(text), limit);
  if (i >= limit) return fields;
  fields[1] = text.data() + i;
  int k = 2;
  // For the bytes A, 18, 13, B, the separator at 1 gives start 3, field 2 points at B, and i
  // becomes 2 so that the loop goes on at 3. Two separators in a row thus give an empty field.
  for (; i < limit && k <= kLastSplitField; ++i) {
    const std::uint8_t c = text[i];
    if (c == kTextEnd) break;
    if (c != kFieldSeparator) continue;
    std::size_t start = i + 1;
    if (start < limit && (text[start] == kHardLineEnd || text[start] == kSoftLineEnd)) ++start;
    // A field that would begin past the bytes looked at is empty.
    fields[k++] = start < limit ? text.data() + start : kEmptyText;
    i = start - 1;
  }
  return fields;
}

std::size_t field_length(const std::uint8_t* p) {
  std::size_t n = 0;
  while (n < kMaxTextLength && p[n] != kTextEnd && p[n] != kFieldSeparator) ++n;
  return n;
}

}  // namespace fylo::storage
