// The Topline list of a search: one row per record found, below the search
// header, the rows scrolling up once the list reaches the last row of the
// work area.
//
// A search that finds most of a large file adds rows far faster than anyone
// can read them, and scrolling the work area for each would cost more than
// the search. While the list is held, rows wait and are drawn in one go: the
// rows that end on screen, after one scroll, with the same cells and cursor
// as drawing them one by one would leave. A row whose text holds a control
// character that printing acts on (bell, backspace) is drawn at
// once, in order, since its effect reaches past its own row.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <span>

#include "console/console.h"
#include "console/messages.h"

namespace fylo::editor {

inline constexpr int kFoundListFirstRow = 2;  // the search starts each file's list here
inline constexpr std::size_t kToplineLength = 72;

// A record's row text: where it begins in the record's bytes, how long it
// is (up to the first line end or zero byte, at most kToplineLength), and
// whether it holds a bell or a backspace, which printing acts on (a line
// feed ends the line before it is printed).
struct RowText {
  std::size_t start = 0;
  std::size_t length = 0;
  bool acted_on = false;
};
RowText row_text_of(std::span<const std::uint8_t> text);
// Whether any of the bytes is one that printing acts on: then a row made
// from them may be acted on.
bool holds_acted_on(std::span<const std::uint8_t> bytes);

class FoundList {
 public:
  // The rows the list has room for: of the rows added between two draws,
  // only the last kRows are ever drawn.
  static constexpr int kRows = console::kWorkAreaLastRow - kFoundListFirstRow + 1;
  // A record's text by its number, for the rows added without one.
  using TextSource = std::function<std::span<const std::uint8_t>(std::int32_t number)>;

  // The list starts again below the search header (rows held are dropped:
  // the screen they were meant for has been cleared).
  void restart();
  // While held, added rows wait for draw(); otherwise each is drawn at once.
  void hold(bool on) { holding_ = on; }
  bool holding() const { return holding_; }
  // The record's first line of text, after its number.
  void add(console::Console& con, std::span<const std::uint8_t> text, std::int32_t number);
  // The same, with the row text found already (row_text_of(text)): its
  // bytes are copied only if the row is still one of those kept when the
  // list is drawn or settle() is called, before which text must stay as it is.
  // Empty text: the row's text is taken by its number from the source
  // given here, when the list is drawn or settled.
  void add_later(console::Console& con, std::span<const std::uint8_t> text, const RowText& row,
                 std::int32_t number);
  void take_missing_text_from(TextSource source) { source_ = std::move(source); }
  // Copies the text of the rows added later that are still kept (taking
  // from the source those added without it).
  void settle();
  void draw(console::Console& con);
  // The screen row of the last row drawn.
  int row() const { return row_; }
  // Whether rows held have waited long enough for a person to notice;
  // cheap enough to ask for every record a search looks at.
  bool due();

 private:
  static constexpr std::chrono::milliseconds kLongestWait{20};
  static constexpr unsigned kPollsPerClockRead = 64;

  struct Row {
    std::int32_t number = 0;
    std::uint8_t length = 0;
    const std::uint8_t* later = nullptr;  // the text still to copy
    bool missing = false;                 // the text is still to be taken from source_
    std::array<char, kToplineLength> text{};
  };
  // The row to add next, counted held.
  Row& next_row();
  // Copies the row text line of text into row.
  static void take_text(Row& row, std::span<const std::uint8_t> text, const RowText& line);

  void print_row(console::Console& con, const Row& row, int screen_row) const;
  // The row held as the k-th since the last draw (only the last kRows are kept).
  const Row& held(std::int64_t k) const { return held_[static_cast<std::size_t>(k % kRows)]; }
  Row& held(std::int64_t k) { return held_[static_cast<std::size_t>(k % kRows)]; }

  std::array<Row, kRows> held_{};
  std::int64_t held_count_ = 0;
  int row_ = kFoundListFirstRow;
  bool holding_ = false;
  unsigned polls_ = 0;
  TextSource source_;
  std::chrono::steady_clock::time_point first_held_{};
};

}  // namespace fylo::editor
