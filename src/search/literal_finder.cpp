// The vector scan and the choice of the characters it looks for.
#include "search/literal_finder.h"

#include <algorithm>
#include <string_view>

#if defined(__SSE2__)
#include <immintrin.h>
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
  // The rarest first; ties go to the earlier place.
  std::array<std::size_t, kMaxSubKeyLength> order{};
  for (std::size_t j = 0; j < size_; ++j) order[j] = j;
  std::stable_sort(order.begin(), order.begin() + static_cast<std::ptrdiff_t>(size_),
                   [&](std::size_t a, std::size_t b) { return frequency(folded_[a]) < frequency(folded_[b]); });
  for (std::size_t k = 0; k < anchors_.size(); ++k) anchors_[k] = order[std::min(k, size_ == 0 ? 0 : size_ - 1)];
  anchors_all_ = size_ <= anchors_.size();
#if defined(__SSE2__)
  wide_ = __builtin_cpu_supports("avx2");
#endif
}

bool LiteralFinder::stands_at(const std::uint8_t* p) const {
  for (std::size_t j = 0; j < size_; ++j)
    if ((p[j] | case_bit_[j]) != folded_[j]) return false;
  return true;
}

#if defined(__SSE2__)
namespace {

// The scan's vector steps, sixteen text positions at a time, and on machines
// that have AVX2, thirty-two: the positions from `at` where every anchor
// stands, and those of zero bytes, as bits.
class NarrowLanes {
 public:
  static constexpr std::ptrdiff_t kCount = 16;

  NarrowLanes(const std::uint8_t* folded, const std::uint8_t* case_bit, const std::array<std::size_t, 3>& at)
      : at_(at) {
    for (std::size_t k = 0; k < at.size(); ++k) {
      folded_[k] = _mm_set1_epi8(static_cast<char>(folded[at[k]]));
      case_bit_[k] = _mm_set1_epi8(static_cast<char>(case_bit[at[k]]));
    }
  }
  std::uint64_t candidates(const std::uint8_t* at) const {
    __m128i all = _mm_set1_epi8(-1);
    for (std::size_t k = 0; k < at_.size(); ++k) {
      const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at + at_[k]));
      all = _mm_and_si128(all, _mm_cmpeq_epi8(_mm_or_si128(v, case_bit_[k]), folded_[k]));
    }
    return static_cast<std::uint32_t>(_mm_movemask_epi8(all));
  }
  static std::uint64_t zeros(const std::uint8_t* at) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
    return static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, _mm_setzero_si128())));
  }

 private:
  std::array<std::size_t, 3> at_;
  __m128i folded_[3];
  __m128i case_bit_[3];
};

#define FYLO_WIDE __attribute__((target("avx2")))

class WideLanes {
 public:
  static constexpr std::ptrdiff_t kCount = 32;

  FYLO_WIDE WideLanes(const std::uint8_t* folded, const std::uint8_t* case_bit, const std::array<std::size_t, 3>& at)
      : at_(at) {
    for (std::size_t k = 0; k < at.size(); ++k) {
      folded_[k] = _mm256_set1_epi8(static_cast<char>(folded[at[k]]));
      case_bit_[k] = _mm256_set1_epi8(static_cast<char>(case_bit[at[k]]));
    }
  }
  FYLO_WIDE std::uint64_t candidates(const std::uint8_t* at) const {
    __m256i all = _mm256_set1_epi8(-1);
    for (std::size_t k = 0; k < at_.size(); ++k) {
      const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at + at_[k]));
      all = _mm256_and_si256(all, _mm256_cmpeq_epi8(_mm256_or_si256(v, case_bit_[k]), folded_[k]));
    }
    return static_cast<std::uint32_t>(_mm256_movemask_epi8(all));
  }
  FYLO_WIDE static std::uint64_t zeros(const std::uint8_t* at) {
    const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at));
    return static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(v, _mm256_setzero_si256())));
  }

 private:
  std::array<std::size_t, 3> at_;
  __m256i folded_[3];
  __m256i case_bit_[3];
};

}  // namespace

// From p, which has at least a block of places after it up to `last`.
template <class Lanes>
const std::uint8_t* LiteralFinder::scan(const Lanes& lanes, const std::uint8_t* p, const std::uint8_t* last,
                                        const std::uint8_t* to) const {
  constexpr std::ptrdiff_t kCount = Lanes::kCount;
  // The first place of the block at `at` (but the skipped ones) where the
  // literal stands; `to` when the text ends in the block; else null. Every
  // byte loaded lies before `to`, since at + kCount - 1 <= last.
  const auto block = [&](const std::uint8_t* at, std::uint64_t skipped) -> const std::uint8_t* {
    std::uint64_t bits = lanes.candidates(at) & ~skipped;
    const std::uint64_t zeros = Lanes::zeros(at);
    if (zeros != 0) bits &= (zeros & (~zeros + 1)) - 1;  // the places before the first zero byte
    for (; bits != 0; bits &= bits - 1) {
      const std::uint8_t* q = at + __builtin_ctzll(bits);
      if (anchors_all_ || stands_at(q)) return q;
    }
    return zeros != 0 ? to : nullptr;
  };
  for (; last - p >= kCount - 1; p += kCount)
    if (const std::uint8_t* q = block(p, 0)) return q;
  if (p > last) return to;
  // The places left, in one block that ends at `last`: the ones it shares
  // with the block before are masked off.
  const std::uint8_t* const tail = last - (kCount - 1);
  const std::uint8_t* q = block(tail, (std::uint64_t{1} << (p - tail)) - 1);
  return q != nullptr ? q : to;
}

FYLO_WIDE __attribute__((flatten)) const std::uint8_t* LiteralFinder::scan_wide(const std::uint8_t* p,
                                                                                const std::uint8_t* last,
                                                                                const std::uint8_t* to) const {
  return scan(WideLanes(folded_.data(), case_bit_.data(), anchors_), p, last, to);
}
#endif

const std::uint8_t* LiteralFinder::find(const std::uint8_t* from, const std::uint8_t* to) const {
  if (never_ || to < from || static_cast<std::size_t>(to - from) < size_) return to;
  // The last position the literal can start at.
  const std::uint8_t* const last = to - size_;
#if defined(__SSE2__)
  if (wide_ && last - from >= WideLanes::kCount - 1) return scan_wide(from, last, to);
  if (last - from >= NarrowLanes::kCount - 1)
    return scan(NarrowLanes(folded_.data(), case_bit_.data(), anchors_), from, last, to);
#endif
  for (const std::uint8_t* p = from; p <= last && *p != 0; ++p)
    if (stands_at(p)) return p;
  return to;
}

}  // namespace fylo::search
