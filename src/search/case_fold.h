// Case folding of keys and record text for matching: the card text's
// folding (console/case_fold.h), the one the signature hash uses, so that a
// key typed in capitals finds the same records through the index as by
// reading them; unlike the hash, it keeps blanks and control bytes, which
// are ordinary characters of a sub-key.
#pragma once

#include <cstddef>
#include <cstdint>

#include "console/case_fold.h"

namespace fylo::search {

constexpr std::uint8_t fold_case(std::uint8_t c) { return console::text_lower(c); }

// Folds n bytes of in into out; the two do not overlap.
inline void fold_text(const std::uint8_t* __restrict in, std::size_t n, std::uint8_t* __restrict out) {
  for (std::size_t i = 0; i < n; ++i) out[i] = fold_case(in[i]);
}

}  // namespace fylo::search
