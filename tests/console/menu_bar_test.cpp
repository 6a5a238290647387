// Choosing on the menu bar.
#include "console/menu_bar.h"

#include <gtest/gtest.h>

#include "console/messages.h"
#include "console/virtual_platform.h"

namespace fylo::console {
namespace {

using namespace fylo::console::keys;

// Descriptions pair with the menu's words by position: once the highlight moves to Beta, row 24
// reads "second".
constexpr std::array<std::string_view, 3> kDescriptions{"first", "second", "third"};
constexpr MenuTable kMenu{"Alpha  Beta  Gamma ", kDescriptions};

// One menu on a console of its own, fed from a script of keys. The platform is declared before the
// console because members are built in that order and the console is built on it. When the script
// runs out while the menu still waits, RunEnded is thrown and the screen stays readable as it
// stood at that wait.
struct MenuRun {
  VirtualPlatform platform;
  Console con{platform};
  int result = 0;
  explicit MenuRun(std::string_view keys) : platform(keys) {}
  int run(const MenuTable& table = kMenu) { return result = menu_bar(con, table, 0, 23, 0); }
  std::string row(int r) const { return con.screen().row_text(r); }
};

// The answer is the word's first letter in upper case, whichever way it was chosen: "b" gives 'B'.
// Three times Right goes Alpha, Beta, Gamma and round to Alpha.
TEST(MenuBar, ChoosesByLetterEnterAndMovingTheHighlight) {
  struct Case {
    std::string keys;
    int expected;
  } cases[] = {
      {"b", 'B'},                      // a first letter, in either case
      {"\r", 'A'},                     // the highlighted word
      {Right + Right + Right + "\r", 'A'},  // from the last word to the first
      {Left + "\r", 'G'},              // and back
      {"\b\r", 'G'},                   // Backspace counts as Left
      {" \r", 'B'},                    // a blank counts as Right
      {F1 + Up + "xz" + Esc, key::kEsc},  // ignored keys, then Esc
  };
  for (const auto& c : cases) {
    MenuRun m(c.keys);
    EXPECT_EQ(m.run(), c.expected) << c.keys;
    // No keys left means that the ignored ones were read too, and no bell that they were passed
    // over in silence.
    EXPECT_EQ(m.platform.keys_left(), 0u) << c.keys;
    EXPECT_EQ(m.platform.bells(), 0) << c.keys;
  }
}

TEST(MenuBar, ShowsTheDescriptionAndClearsOnExit) {
  MenuRun m(Right);
  EXPECT_THROW(m.run(), RunEnded);
  EXPECT_EQ(m.row(23).substr(0, 20), "Alpha  Beta  Gamma  ");
  EXPECT_EQ(m.row(24).substr(0, 7), "second ");
  // "Alpha" and two blanks fill columns 0 to 6, so Beta starts at column 7.
  EXPECT_EQ(m.con.screen().at(23, 7).attr, 0x70) << "Beta highlighted";
  EXPECT_EQ(m.con.screen().at(23, 0).attr, 0x07);
  EXPECT_EQ(m.con.screen().at(24, 79).attr, 0x70);

  MenuRun cleared("g");
  cleared.run();
  EXPECT_EQ(cleared.row(23), std::string(80, ' '));
  EXPECT_EQ(cleared.row(24), std::string(80, ' '));
  EXPECT_EQ(cleared.con.screen().at(24, 0).attr, 0x07);

  MenuRun kept("g");
  {
    // The returned object has to be named: a temporary would end the setting before the menu ran.
    // The inner braces end it ahead of the check below.
    const auto rows_stay = kept.con.keep_menu_rows();
    kept.run();
  }
  EXPECT_FALSE(kept.con.menu_keeps_rows()) << "the setting ends with its scope";
  EXPECT_EQ(kept.row(23).substr(0, 5), "Alpha");
  EXPECT_EQ(kept.con.screen().at(23, 0).attr, 0x07) << "no highlight left behind";
}

TEST(MenuBar, HighlightsOnlyTheFirst20CharactersOfALongWord) {
  // Static, since a constexpr menu that refers to this array needs an address known at compile
  // time, which an ordinary local lacks.
  static constexpr std::array<std::string_view, 2> descriptions{"long", "short"};
  constexpr MenuTable menu{"Abcdefghijklmnopqrstuvwxyz  Be ", descriptions};
  MenuRun m("");
  EXPECT_THROW(m.run(menu), RunEnded);
  EXPECT_EQ(m.con.screen().at(23, 19).attr, 0x70);
  EXPECT_EQ(m.con.screen().at(23, 20).attr, 0x07);
}

TEST(MenuBar, KeepsTheLockIndicatorsOffWhileItRuns) {
  MenuRun m("a");
  m.platform.set_shift_state(kCapsLockBit);
  const auto shown = m.con.show_lock_indicators(true);
  m.run();
  EXPECT_TRUE(m.con.lock_indicators_shown());
  // The indicator would stand in columns 69 to 72. These are still blank after the run although
  // Caps Lock is on and the setting is back.
  EXPECT_EQ(m.row(24).substr(69, 4), "    ");
}

}  // namespace
}  // namespace fylo::console

namespace fylo::console {
namespace {

// Stands in for a help screen that wipes the menu's own rows, so the menu has to draw them again
// when this returns.
void help_that_blanks_the_rows(Console& con) {
  write_text(con, 5, 0, 0x07, 0, "help was shown");
  clear_message_area(con);
}

TEST(MenuBar, F1ShowsTheMenusHelpAndTheMenuComesBack) {
  constexpr std::array<std::string_view, 2> descriptions{"one", "two"};
  const MenuTable with_help{"One  Two ", descriptions, help_that_blanks_the_rows};
  MenuRun m(Right + F1);
  EXPECT_THROW(m.run(with_help), RunEnded);
  EXPECT_EQ(m.row(5).substr(0, 14), "help was shown");
  EXPECT_EQ(m.row(23).substr(0, 8), "One  Two");
  EXPECT_EQ(m.row(24).substr(0, 4), "two ") << "the highlight stays where it was";

  // kMenu names no help function, so F1 does nothing here and Enter still takes the first word.
  MenuRun without(F1 + "\r");
  EXPECT_EQ(without.run(kMenu), 'A') << "a menu without help ignores F1";
}

}  // namespace
}  // namespace fylo::console
