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

  // The text up to its NUL.
  std::span<const std::uint8_t> stored() const {
    std::size_t n = 0;
    while (n < kMaxEditedLength && text[n] != 0) ++n;
    return std::span(text).first(n);
  }
};

}  // namespace fylo::editor
