// Drawing the rows of the Topline list, one at a time or held and drawn
// together.
#include "editor/found_list.h"

#include <algorithm>
#include <cstring>

#include "storage/record_text.h"

namespace fylo::editor {
namespace {

constexpr std::uint8_t kLineEnds[] = {storage::kTextEnd, storage::kSoftLineEnd, storage::kHardLineEnd};
// Printing acts on these instead of showing them (a line feed ends the
// first line before it is reached).
constexpr std::uint8_t kActedOn[] = {7, 8};

bool holds(const std::uint8_t* bytes, std::size_t n, std::uint8_t b) { return std::memchr(bytes, b, n) != nullptr; }

}  // namespace

void FoundList::restart() {
  row_ = kFoundListFirstRow;
  held_count_ = 0;
}

void FoundList::add(console::Console& con, std::span<const std::uint8_t> text, std::int32_t number) {
  // Taken straight into its place among the rows held: a search that finds
  // most records adds one for each.
  Row& row = held_[static_cast<std::size_t>(held_count_ % kRows)];
  row.number = number;
  const std::size_t start = std::min(storage::text_start(text), text.size());
  const std::uint8_t* from = text.data() + start;
  const std::size_t most = std::min(kToplineLength, text.size() - start);
  std::size_t n = most;
  for (const std::uint8_t end : kLineEnds)
    if (const void* at = std::memchr(from, end, n)) n = static_cast<std::size_t>(static_cast<const std::uint8_t*>(at) - from);
  std::memcpy(row.text.data(), from, n);
  const bool plain = !holds(from, n, kActedOn[0]) && !holds(from, n, kActedOn[1]);
  row.length = static_cast<std::uint8_t>(n);
  if (held_count_ == 0) first_held_ = std::chrono::steady_clock::now();
  ++held_count_;
  if (!holding_ || !plain) draw(con);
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
