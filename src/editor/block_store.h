// The block store: the text that Cut and Copy Block keep for Insert Block,
// from one record, or file, to the next for the whole run.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "editor/line_buffer.h"

namespace fylo::editor {

inline constexpr std::size_t kBlockStoreSize = 7000;

struct BlockStore {
  // NUL-terminated, at most kMaxEditedLength characters; empty at start-up.
  std::array<std::uint8_t, kBlockStoreSize> text{};
  // 'Y' only inside an Insert Block: the next gathering writes the text at the cursor.
  char insertion_pending = 'N';

  // The text to insert at the cursor when an insertion is pending, else nothing.
  std::span<const std::uint8_t> pending_text() const {
    if (insertion_pending != 'Y') return {};
    std::size_t n = 0;
    while (n < kMaxEditedLength && text[n] != 0) ++n;
    return std::span(text).first(n);
  }
};

}  // namespace fylo::editor
