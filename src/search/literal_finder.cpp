// The vector scan and the choice of the characters it looks for.
#include "search/literal_finder.h"

#include <algorithm>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "console/case_fold.h"

namespace fylo::search {
namespace {

constexpr std::uint8_t kCaseBit = console::kCaseDistance;

// How often a folded character stands in English text, roughly, in tenths
// of a per cent: the scan anchors on the rarest, so that it stops at few
// places that turn out not to hold the literal. Any other character (digits,
// punctuation, the second alphabet) counts as rare.
constexpr int frequency(std::uint8_t c) {
  constexpr std::string_view kLetters = "abcdefghijklmnopqrstuvwxyz";
  constexpr std::array<int, 26> kPerMille{82, 15, 28, 43, 127, 22, 20, 61, 70, 2, 8, 40, 24,
                                          67, 75, 19, 1,  60, 63,  91, 28, 10, 24, 2, 20, 1};
  if (c == ' ') return 180;
  const std::size_t at = kLetters.find(static_cast<char>(c));
  return at == std::string_view::npos ? 5 : kPerMille[at];
}

}  // namespace

LiteralFinder::LiteralFinder(std::span<const std::uint8_t> literal) {
  size_ = std::min(literal.size(), kMaxSubKeyLength);
  never_ = size_ == 0;
  for (std::size_t j = 0; j < size_; ++j) {
    const std::uint8_t c = literal[j];
    if (console::text_capital(c)) never_ = true;
    folded_[j] = c;
    case_bit_[j] = console::text_small(c) ? kCaseBit : 0;
  }
  for (std::size_t j = 1; j < size_; ++j)
    if (frequency(folded_[j]) < frequency(folded_[rare_])) rare_ = j;
  second_ = rare_ == 0 && size_ > 1 ? 1 : 0;
  for (std::size_t j = 0; j < size_; ++j)
    if (j != rare_ && frequency(folded_[j]) < frequency(folded_[second_])) second_ = j;
}

bool LiteralFinder::stands_at(const std::uint8_t* p) const {
  for (std::size_t j = 0; j < size_; ++j)
    if ((p[j] | case_bit_[j]) != folded_[j]) return false;
  return true;
}

const std::uint8_t* LiteralFinder::find(const std::uint8_t* from, const std::uint8_t* to) const {
  if (never_ || to < from || static_cast<std::size_t>(to - from) < size_) return to;
  // The last position the literal can start at.
  const std::uint8_t* const last = to - size_;
  const std::uint8_t* p = from;
#if defined(__SSE2__)
  constexpr std::ptrdiff_t kLanes = 16;
  const __m128i rare = _mm_set1_epi8(static_cast<char>(folded_[rare_]));
  const __m128i rare_bit = _mm_set1_epi8(static_cast<char>(case_bit_[rare_]));
  const __m128i second = _mm_set1_epi8(static_cast<char>(folded_[second_]));
  const __m128i second_bit = _mm_set1_epi8(static_cast<char>(case_bit_[second_]));
  // The positions p to p + 15 where both anchors stand, as bits; every byte
  // loaded lies before `to`, since p + 15 <= last.
  const auto candidates = [&](const std::uint8_t* at) {
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at + rare_));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at + second_));
    const __m128i both = _mm_and_si128(_mm_cmpeq_epi8(_mm_or_si128(a, rare_bit), rare),
                                       _mm_cmpeq_epi8(_mm_or_si128(b, second_bit), second));
    return static_cast<unsigned>(_mm_movemask_epi8(both));
  };
  const auto first_standing = [&](const std::uint8_t* at, unsigned bits) -> const std::uint8_t* {
    for (; bits != 0; bits &= bits - 1) {
      const std::uint8_t* q = at + __builtin_ctz(bits);
      if (stands_at(q)) return q;
    }
    return nullptr;
  };
  if (last - p >= kLanes - 1) {
    for (; last - p >= kLanes - 1; p += kLanes)
      if (const std::uint8_t* q = first_standing(p, candidates(p))) return q;
    if (p > last) return to;
    // The positions left, in one block that ends at `last`: the ones it
    // shares with the block before are masked off.
    const std::uint8_t* const tail = last - (kLanes - 1);
    const unsigned seen = (1u << (p - tail)) - 1;
    const std::uint8_t* q = first_standing(tail, candidates(tail) & ~seen);
    return q != nullptr ? q : to;
  }
#endif
  for (; p <= last; ++p)
    if (stands_at(p)) return p;
  return to;
}

}  // namespace fylo::search
