// Drawing the rows of the Topline list, one at a time or held and drawn
// together.
#include "editor/found_list.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "storage/record_text.h"

namespace fylo::editor {
namespace {

// The bytes below this one hold every line end and every byte that printing
// acts on instead of showing it.
constexpr std::uint8_t kFirstShown = 14;
constexpr std::uint8_t kBell = 7;
constexpr std::uint8_t kBackspace = 8;

// The first line of the n bytes at p: up to the first line end or zero byte.
RowText first_line(const std::uint8_t* p, std::size_t n) {
  std::size_t i = 0;
#if defined(__SSE2__)
  // Sixteen bytes at a time up to the first block holding a low byte; the
  // last block ends with the bytes, overlapping the one before.
  constexpr std::size_t kLanes = 16;
  const __m128i last_low = _mm_set1_epi8(kFirstShown - 1);
  const auto low_in = [&](std::size_t at) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + at));
    return _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_min_epu8(v, last_low), v)) != 0;
  };
  if (n >= kLanes) {
    while (i + kLanes <= n && !low_in(i)) i += kLanes;
    if (i + kLanes > n) {
      if (!low_in(n - kLanes)) return {.length = n};
      i = n - kLanes;
    }
  }
#endif
  RowText line;
  for (; i < n; ++i) {
    const std::uint8_t b = p[i];
    if (b >= kFirstShown) continue;
    if (b == storage::kTextEnd || b == storage::kSoftLineEnd || b == storage::kHardLineEnd) break;
    if (b == kBell || b == kBackspace) line.acted_on = true;
  }
  line.length = i;
  return line;
}

}  // namespace

void FoundList::restart() {
  row_ = kFoundListFirstRow;
  held_count_ = 0;
  for (Row& row : held_) {
    row.later = nullptr;
    row.missing = false;
  }
}

RowText row_text_of(std::span<const std::uint8_t> text) {
  const std::size_t start = std::min(storage::text_start(text), text.size());
  RowText row = first_line(text.data() + start, std::min(kToplineLength, text.size() - start));
  row.start = start;
  return row;
}

bool holds_acted_on(std::span<const std::uint8_t> bytes) {
  return std::memchr(bytes.data(), kBell, bytes.size()) != nullptr ||
         std::memchr(bytes.data(), kBackspace, bytes.size()) != nullptr;
}

FoundList::Row& FoundList::next_row() {
  Row& row = held_[static_cast<std::size_t>(held_count_ % kRows)];
  if (held_count_ == 0) first_held_ = std::chrono::steady_clock::now();
  ++held_count_;
  return row;
}

void FoundList::take_text(Row& row, std::span<const std::uint8_t> text, const RowText& line) {
  row.later = nullptr;
  row.missing = false;
  const std::uint8_t* from = text.data() + line.start;
  // A copy of the whole width, where the text has it, is a few moves.
  if (text.size() - line.start >= kToplineLength)
    std::memcpy(row.text.data(), from, kToplineLength);
  else if (line.length > 0)  // no text at all (none could be read) has no bytes to copy
    std::memcpy(row.text.data(), from, line.length);
  row.length = static_cast<std::uint8_t>(line.length);
}

void FoundList::add(console::Console& con, std::span<const std::uint8_t> text, std::int32_t number) {
  // Taken straight into its place among the rows held: a search that finds
  // most records adds one for each.
  const RowText line = row_text_of(text);
  Row& row = next_row();
  row.number = number;
  take_text(row, text, line);
  if (!holding_ || line.acted_on) draw(con);
}

void FoundList::add_later(console::Console& con, std::span<const std::uint8_t> text, const RowText& line,
                          std::int32_t number) {
  Row& row = next_row();
  row.number = number;
  row.missing = text.empty();
  row.later = row.missing ? nullptr : text.data() + line.start;
  row.length = static_cast<std::uint8_t>(line.length);
  if (!holding_ || line.acted_on) draw(con);
}

void FoundList::settle() {
  for (Row& row : held_) {
    if (row.missing) {
      const std::span<const std::uint8_t> text = source_ ? source_(row.number) : std::span<const std::uint8_t>();
      take_text(row, text, row_text_of(text));
    }
    if (row.later == nullptr) continue;
    std::memcpy(row.text.data(), row.later, row.length);
    row.later = nullptr;
  }
}

bool FoundList::due() {
  if (held_count_ == 0 || ++polls_ % kPollsPerClockRead != 0) return false;
  return std::chrono::steady_clock::now() - first_held_ >= kLongestWait;
}

void FoundList::print_row(console::Console& con, const Row& row, int screen_row) const {
  con.set_cursor(screen_row, 0);
  con.print_number(row.number, 5);
  con.put_char(' ');
  con.print(std::string_view(row.text.data(), row.length));
}

// Drawn one by one, the first rows go on the free rows below the list and
// each further row scrolls the list up by one. Rows scrolled past the top
// leave nothing on screen, and a run of scrolls is one scroll by as many.
void FoundList::draw(console::Console& con) {
  settle();
  const std::int64_t n = held_count_;
  if (n == 0) return;
  held_count_ = 0;
  const console::Window list{0, kFoundListFirstRow, console::kColumns - 1, console::kWorkAreaLastRow};
  const std::int64_t direct = std::min<std::int64_t>(n, console::kWorkAreaLastRow - row_);
  const std::int64_t scrolled = n - direct;
  const std::int64_t first_kept = std::max<std::int64_t>(0, n - kRows);
  if (scrolled >= kRows) {
    con.scroll_window_up(list, 0, con.colors.attr_text);
    for (int r = 0; r < kRows; ++r) print_row(con, held(n - kRows + r), kFoundListFirstRow + r);
    row_ = console::kWorkAreaLastRow;
    return;
  }
  for (std::int64_t k = first_kept; k < direct; ++k) print_row(con, held(k), row_ + 1 + static_cast<int>(k));
  row_ += static_cast<int>(direct);
  if (scrolled == 0) return;
  con.scroll_window_up(list, static_cast<int>(scrolled), con.colors.attr_text);
  for (std::int64_t k = direct; k < n; ++k)
    print_row(con, held(k), console::kWorkAreaLastRow - static_cast<int>(n - 1 - k));
}

}  // namespace fylo::editor
