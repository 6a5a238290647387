// Text writes, message rows, key waits and one-key answers.
#include "console/messages.h"

#include <gtest/gtest.h>

#include "console/prompts.h"
#include "console/virtual_platform.h"

namespace fylo::console {
namespace {

using namespace fylo::console::keys;

// Each test gets a fresh screen. The console works on the platform and is therefore declared after
// it.
struct MessagesTest : ::testing::Test {
  VirtualPlatform platform;
  Console con{platform};
  std::string row(int r) const { return con.screen().row_text(r); }
  std::uint8_t attr(int r, int c) const { return con.screen().at(r, c).attr; }
};

// The result is the column after the last character written: 70 + 10 = 80 once the text is cut at
// the edge, and 5 + 6 = 11. A last column of 0 asks for no padding, one of 80 pads no further than
// column 79, and one that lies inside the text does not shorten it.
TEST_F(MessagesTest, WriteTextCutsAtColumn79AndPadsToTheLastColumn) {
  struct Case {
    int column, last;
    std::string text;
    int returned;
    std::string expected_row;
  } cases[] = {
      {70, 0, "abcdefghijklmnopqrst", 80, std::string(70, ' ') + "abcdefghij"},
      {0, 79, "", 0, std::string(80, '-')},     // blanks the row in the attribute
      {0, 80, "ab", 2, "ab" + std::string(78, '-')},
      {5, 6, "abcdef", 11, "     abcdef" + std::string(69, ' ')},  // pads nothing
  };
  for (const auto& c : cases) {
    clear_screen(con);
    const int got = write_text(con, 3, c.column, 0x1E, c.last, c.text);
    EXPECT_EQ(got, c.returned);
    std::string shown = row(3);
    // Blanks written in the attribute become dashes, which tells padding from cells that were not
    // touched.
    for (int i = 0; i < 80; ++i)
      if (shown[i] == ' ' && attr(3, i) == 0x1E) shown[i] = '-';
    EXPECT_EQ(shown, c.expected_row);
  }
}

// The wait goes on where the message ended: 11 characters of message and 26 of prompt make the 37
// compared. Keys other than Enter are swallowed.
TEST_F(MessagesTest, ShowMessageThenWaitForEnterShareRow23) {
  platform.add_keys("x" + F1 + "\r");
  show_message(con, "Disk full. ");
  wait_for_enter(con);
  EXPECT_EQ(row(23).substr(0, 37), "Disk full. Press <Enter> to continue ");
  EXPECT_EQ(platform.keys_left(), 0u);
  EXPECT_EQ(con.screen().cursor_row(), kHiddenRow);
}

// Row 24 takes the reverse colour and row 20 the normal one. Column 9 keeps its old attribute
// because clearing begins at the column given.
TEST_F(MessagesTest, ClearToEndOfLineUsesThePromptRowsAttribute) {
  con.colors.attr_normal = 0x1E;
  con.colors.attr_reverse = 0xE1;
  clear_to_end_of_line(con, 24, 10);
  clear_to_end_of_line(con, 20, 10);
  EXPECT_EQ(attr(24, 10), 0xE1);
  EXPECT_EQ(attr(20, 79), 0x1E);
  EXPECT_EQ(attr(20, 9), 0x07);
}

TEST_F(MessagesTest, ShowWaitBlinksAndHidesTheCursor) {
  show_wait(con, 1);
  EXPECT_EQ(row(0).substr(75, 4), "WAIT");
  EXPECT_EQ(attr(0, 75), 0xF0);
  EXPECT_EQ(con.screen().cursor_row(), kHiddenRow);
  EXPECT_EQ(platform.shows(), 1) << "WAIT reaches the screen before the work it stands for";
  // Taking WAIT away changes only the buffer, and the count of shows stays at 1.
  show_wait(con, 0);
  EXPECT_EQ(row(0).substr(75, 4), "    ");
  EXPECT_EQ(attr(0, 75), 0x07);
  EXPECT_EQ(platform.shows(), 1);
}

TEST_F(MessagesTest, SavedWorkAreaComesBackExactly) {
  write_text(con, 0, 0, 0x1E, 0, "top");
  write_text(con, 22, 70, 0x4F, 79, "bottom");
  WorkAreaCopy copy;
  save_work_area(con, copy);
  // A copy by value, taken before the screen is cleared, so that the restored cells have something
  // independent to be compared with.
  const ScreenBuffer before = con.screen();
  clear_screen(con);
  restore_work_area(con, copy);
  for (int r = 0; r <= kWorkAreaLastRow; ++r)
    for (int c = 0; c < kColumns; ++c) ASSERT_EQ(con.screen().at(r, c), before.at(r, c));
}

TEST_F(MessagesTest, AskKeyInRange) {
  struct Case {
    std::string keys;
    int default_char;
    int expected;
    int bells;
  } cases[] = {
      {"c", 0, 2, 0},
      {"I" + F7 + Up + "d", 0, 3, 3},
      {"\r", 'B', 1, 0},
      {Esc, 'B', 99, 0},
  };
  for (const auto& c : cases) {
    VirtualPlatform p(c.keys);
    Console k(p);
    EXPECT_EQ(ask_key_in_range(k, 'A', 'H', c.default_char, 'U', 'A', 99), c.expected) << c.keys;
    EXPECT_EQ(p.bells(), c.bells) << c.keys;
  }
}

// With Esc not allowed it is passed over like any wrong key, and the wait goes on until "n".
TEST_F(MessagesTest, YesNoAnswers) {
  struct Case {
    std::string keys;
    int esc_allowed;
    int expected;
  } cases[] = {{"\r", 1, 'N'}, {"y", 1, 'Y'}, {Esc, 1, key::kEsc}, {Esc + "x" + F1 + "n", 0, 'N'}};
  for (const auto& c : cases) {
    VirtualPlatform p(c.keys);
    Console k(p);
    EXPECT_EQ(ask_yes_no_default(k, 'N', 'D', c.esc_allowed), c.expected) << c.keys;
  }

  // Down leaves the field with the default filled in for '?'. The second call takes "n" as the
  // whole answer and reports Enter, though none was typed.
  VirtualPlatform p(Down + "n");
  Console k(p);
  char answer = '?';
  EXPECT_EQ(ask_yes_no_field(k, answer, 'Y'), key::kDown);
  EXPECT_EQ(answer, 'Y');
  EXPECT_EQ(ask_yes_no_field(k, answer, 'Y'), key::kEnter);
  EXPECT_EQ(answer, 'N');
}

}  // namespace
}  // namespace fylo::console
