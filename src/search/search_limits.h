// The sizes of the search's tables.
#pragma once

#include <cstddef>

#include "storage/record_text.h"

namespace fylo::search {

inline constexpr int kKeyLineCount = 16;  // the Global line and 15 field lines
inline constexpr int kGlobalLine = 0;
inline constexpr int kMaxFieldLines = kKeyLineCount - 1;
inline constexpr std::size_t kKeyLength = 64;  // characters a key line holds
inline constexpr std::size_t kKeyLineSize = kKeyLength + 1;
inline constexpr std::size_t kMaxSubKeyLength = kKeyLength;
inline constexpr int kMaxSubKeys = 10;  // per line
inline constexpr std::size_t kMaxMatchText = storage::kMaxTextLength;

}  // namespace fylo::search
