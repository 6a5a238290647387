// Cell runs, printing at the cursor, script playback and lock indicators.
#include "console/console.h"

#include <gtest/gtest.h>

#include "console/messages.h"
#include "console/virtual_platform.h"

namespace fylo::console {
namespace {

// Drives a Console on top of a VirtualPlatform and reads the outcome back from the screen cells,
// the cursor, the keys returned and the platform's counters. The platform is declared before the
// console because members are built in that order and the console is constructed from it. Screen
// tests write cells or print and then compare characters and attributes; key tests queue a script
// or keyboard keys first, since get_key draws on both.
struct ConsoleTest : ::testing::Test {
  VirtualPlatform platform;
  Console con{platform};

  std::uint8_t ch(int r, int c) const { return con.screen().at(r, c).ch; }
  std::uint8_t attr(int r, int c) const { return con.screen().at(r, c).attr; }
  void play(std::string_view script) {
    con.start_playback(std::span(reinterpret_cast<const std::uint8_t*>(script.data()),
                                 script.size()));
  }
};

TEST_F(ConsoleTest, SlowDisplayBlanksTakeTheFirstCellsAttribute) {
  // Offsets count bytes, two to a cell, so this run starts at row 5, column 10, and its blank
  // lands in column 11.
  const std::uint8_t run[] = {'A', 0x70, ' ', 0x07, 'B', 0x1E};
  con.write_cells(5 * kBytesPerRow + 10 * 2, run);
  EXPECT_EQ(attr(5, 11), 0x07);  // direct path keeps every cell as given

  // With the slow path on, the blank in column 11 takes 0x70 from the 'A' that starts the run and
  // loses its own 0x07, while 'B' keeps 0x1E.
  con.slow_display = 'Y';
  con.set_cursor(3, 3);
  con.write_cells(6 * kBytesPerRow + 10 * 2, run);
  EXPECT_EQ(ch(6, 10), 'A');
  EXPECT_EQ(attr(6, 11), 0x70);
  EXPECT_EQ(attr(6, 12), 0x1E);
  int r, c;
  con.get_cursor(r, c);
  EXPECT_EQ(r * 100 + c, 303) << "the cursor is left where it was";
}

// A run that spans rows (the work area put back after a help screen) is
// written row by row, each row cleared in its own first cell's attribute.
TEST_F(ConsoleTest, SlowDisplayWritesARunThatSpansRowsRowByRow) {
  con.slow_display = 'Y';
  std::vector<std::uint8_t> run;
  for (int i = 0; i < 10; ++i) run.insert(run.end(), {static_cast<std::uint8_t>('0' + i), 0x07});
  // Five cells fit from column 75 to 79, so cell 5 opens row 8 and its attribute byte is run[11].
  // The blank in cell 6 must then show 0x1E, not 0x07.
  run[2 * 5 + 1] = 0x1E;  // the first cell of the second row
  run[2 * 6] = ' ';
  con.write_cells(7 * kBytesPerRow + 75 * 2, run);
  EXPECT_EQ(con.screen().row_text(7).substr(75), "01234");
  EXPECT_EQ(con.screen().row_text(8).substr(0, 6), "5 789 ");
  EXPECT_EQ(attr(8, 1), 0x1E);

  WorkAreaCopy saved;
  for (int r = 0; r <= kWorkAreaLastRow; ++r) write_text(con, r, 0, 0x07, 0, "row " + std::to_string(r));
  save_work_area(con, saved);
  clear_screen(con);
  restore_work_area(con, saved);
  for (int r = 0; r <= kWorkAreaLastRow; ++r)
    EXPECT_EQ(con.screen().row_text(r).substr(0, 6), "row " + std::to_string(r) + (r < 10 ? " " : "")) << r;
}

TEST_F(ConsoleTest, PrintingKeepsAttributesAndAdvances) {
  // A window is given as left, top, right, bottom. This one is the whole of row 2, and the count
  // of 0 moves no text but leaves its cells in 0x1E, which print must then keep.
  con.scroll_window_up(Window{0, 2, 79, 2}, 0, 0x1E);
  con.set_cursor(2, 78);
  con.print("xyz");
  EXPECT_EQ(ch(2, 78), 'x');
  EXPECT_EQ(attr(2, 78), 0x1E);
  EXPECT_EQ(ch(3, 0), 'z') << "wraps to the next row";
  // The return goes to column 0, 'a' replaces the 'z', and the backspace steps onto 'b' so that
  // 'c' replaces it. The cursor ends in column 2, and the bell does not move it, so 0xA2 lands
  // there.
  con.print("\rab\bc");
  EXPECT_EQ(con.screen().row_text(3).substr(0, 2), "ac");
  con.put_char(7);
  EXPECT_EQ(platform.bells(), 1);
  con.put_char(0xA2);
  EXPECT_EQ(ch(3, 2), 0xA2) << "characters above 127 are shown, not cut to 7 bits";
}

TEST_F(ConsoleTest, ScrollingMovesTheWindowAndFillsTheGap) {
  // The rows hold a, b, c, d. Up by one gives b, c, d, blank; down by two then gives blank, blank,
  // b, c.
  for (int r = 0; r < 4; ++r) write_text(con, r, 0, 0x07, 0, std::string(1, 'a' + r));
  con.scroll_window_up(Window{0, 0, 79, 3}, 1, 0x17);
  EXPECT_EQ(ch(0, 0), 'b');
  EXPECT_EQ(ch(3, 0), ' ');
  EXPECT_EQ(attr(3, 0), 0x17);
  con.scroll_window_down(Window{0, 0, 79, 3}, 2, 0x07);
  EXPECT_EQ(ch(2, 0), 'b');
  EXPECT_EQ(ch(0, 0), ' ');

  // A window narrower than the screen moves only its own columns.
  for (int r = 10; r < 14; ++r) write_text(con, r, 0, 0x07, 0, std::string(80, 'a' + r - 10));
  // The window covers columns 5 to 9, and the seven characters compared start at column 4, so the
  // first and last show that the columns just outside stay put.
  con.scroll_window_down(Window{5, 10, 9, 13}, 1, 0x17);
  EXPECT_EQ(con.screen().row_text(10).substr(4, 7), "a     a");
  EXPECT_EQ(con.screen().row_text(13).substr(4, 7), "dcccccd");
  con.scroll_window_up(Window{5, 10, 9, 13}, 2, 0x07);
  EXPECT_EQ(con.screen().row_text(10).substr(4, 7), "abbbbba");
  EXPECT_EQ(con.screen().row_text(12).substr(4, 7), "c     c");
}

TEST_F(ConsoleTest, PlaybackGivesScriptKeysThenTheKeyboard) {
  // A backslash and three decimal digits stand for one byte, so \000\059 is an extended key read
  // as two codes. A bad escape loses all four of its characters, and 0x1A ends the script even
  // with text after it.
  struct Case {
    std::string script, keyboard;
    std::vector<int> expected;
  } cases[] = {
      {"abc", "z", {'a', 'b', 'c', 'z'}},
      {"\\065", "z", {'A', 'z'}},
      {"\\000\\059x", "z", {0, key::kF1, 'x', 'z'}},
      {"q\\06", "z", {'q', 'z'}},  // a cut escape ends playback
      {"a\x1a" "b", "z", {'a', 'z'}},
      {"\\9x9y", "z", {'y', 'z'}},  // a malformed escape is skipped
      {"\\300y", "z", {'y', 'z'}},  // as is one above 255
  };
  for (const auto& c : cases) {
    VirtualPlatform p(c.keyboard);
    Console k(p);
    k.start_playback(std::span(reinterpret_cast<const std::uint8_t*>(c.script.data()),
                               c.script.size()));
    std::vector<int> got;
    for (std::size_t i = 0; i < c.expected.size(); ++i) got.push_back(k.get_key());
    EXPECT_EQ(got, c.expected) << c.script;
    EXPECT_FALSE(k.playback_active()) << c.script;
  }
}

TEST_F(ConsoleTest, PlaybackOfAFull256CharacterScript) {
  std::string script(256, 'k');
  play(script);
  // No keyboard keys are queued here, so the read after the 256th finds neither script nor key and
  // ends the run.
  for (int i = 0; i < 256; ++i) ASSERT_EQ(con.get_key(), 'k');
  EXPECT_THROW(con.get_key(), RunEnded);
}

TEST_F(ConsoleTest, LockIndicatorsDrawOnlyWhenEnabledAndChanged) {
  // One key for each of the four get_key calls below, as the indicators are brought up to date
  // during a read.
  platform.add_keys("abcd");
  platform.set_shift_state(kNumLockBit | kScrollLockBit);
  con.get_key();
  EXPECT_EQ(con.screen().row_text(24).substr(65), std::string(15, ' '))
      << "disabled: neither drawn nor erased";
  const auto shown = con.show_lock_indicators(true);
  con.get_key();
  EXPECT_EQ(con.screen().row_text(24).substr(65), "NUM      SCROLL");
  EXPECT_EQ(attr(24, 65), 0x70);

  // The repaint wipes the indicators from the screen but not the remembered state, so the next
  // read sees no change. Only after the reset does a read draw them again.
  write_text(con, 24, 0, 0x70, 79, "");  // the editor repaints row 24
  con.get_key();
  EXPECT_EQ(ch(24, 65), ' ') << "unchanged state is not drawn again";
  con.reset_lock_indicators();
  con.get_key();
  EXPECT_EQ(con.screen().row_text(24).substr(65), "NUM      SCROLL");
}

TEST_F(ConsoleTest, FlushDiscardsBothBytesOfAnExtendedKey) {
  // F1 queues two codes, 0 and its scan code. Dropping just the 0 would leave the scan code to be
  // read as an ordinary character.
  platform.add_keys(keys::F1 + "x");
  platform.set_polls_see_keys(true);
  con.flush_keyboard();
  EXPECT_EQ(platform.keys_left(), 0u);
}

}  // namespace
}  // namespace fylo::console
