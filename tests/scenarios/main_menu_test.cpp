// The whole program on the virtual platform: title, main menu, sub-menus,
// Quit, the start-up script and the screen settings.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "support/scenario.h"

namespace fylo::testing {
namespace {

using namespace fylo::console::keys;

// Row 23 holds these words whenever the main menu is shown, so finding them there tells that a
// sub-menu or message has been left. Row 24 describes the highlighted word.
constexpr const char* kMainOptions = "Edit  Search  Print  Files  Utilities  Quit";

TEST(MainMenu, TitleScreenWaitsForAKeyThenTheMenuShows) {
  Scenario s;
  // With no keys at all the program is still waiting at the title when the run ends, and the
  // screen can be read as it stands.
  s.run("");
  EXPECT_NE(s.row(24).find("Press any key to continue."), std::string::npos);
  EXPECT_NE(s.row(15).find("Fylo"), std::string::npos);
  // The cast is needed because char may be signed, and 0xDB would then compare as a negative
  // number.
  EXPECT_EQ(static_cast<std::uint8_t>(s.row(3)[18]), 0xDB) << "block letters";

  Scenario t;
  // If only the first byte were taken, the second would reach the menu as a key of its own.
  t.run(F1);  // both bytes of an extended key pass the title
  EXPECT_EQ(t.text(23), kMainOptions);
  EXPECT_EQ(t.text(24), "Edit file");
  EXPECT_EQ(t.text(0), "     File               Type     Index    Record     Number of    Number of");
  EXPECT_EQ(t.text(1), "                                          Length      Fields       Records");
  for (int k = 1; k <= 5; ++k) EXPECT_EQ(t.text(k + 1), " " + std::to_string(k)) << "empty slot";
}

TEST(MainMenu, QuitYesEndsWithExitCodeZeroAndNoReturns) {
  Scenario s;
  // A run that merely uses up its keys returns 0 too, as the loop below shows. Only quit_confirmed
  // tells a real Quit from such an end.
  EXPECT_EQ(s.run(kPastTitle + "QY"), 0);
  EXPECT_TRUE(s.app().quit_confirmed());
  EXPECT_EQ(s.screen().cursor_row(), 0);
  EXPECT_EQ(s.row(23), std::string(80, ' '));

  // Enter counts as No because the highlight starts on the first word of the Quit menu; leaving
  // the program takes a deliberate Y or a move to Yes.
  for (const std::string no : {"QN", "Q\x1b", "Q\r"}) {
    Scenario t;
    EXPECT_EQ(t.run(kPastTitle + no), 0);
    EXPECT_FALSE(t.app().quit_confirmed()) << no;
    EXPECT_EQ(t.text(23), kMainOptions) << no;
  }
}

TEST(MainMenu, QuitMenuShowsItsWords) {
  Scenario s;
  s.run(kPastTitle + "Q" + Right);
  EXPECT_EQ(s.text(23), "No  Yes");
  EXPECT_EQ(s.text(24), "Quit Fylo");
}

TEST(MainMenu, FilesAndUtilitiesOpenAndEscReturns) {
  Scenario s;
  s.run(kPastTitle + "F");
  EXPECT_EQ(s.text(23), "Open  Close  Records  List  Directory  Index  Fields  Memory  Status");
  EXPECT_EQ(s.text(24), "Open file");

  Scenario u;
  u.run(kPastTitle + "u" + Right);
  EXPECT_EQ(u.text(23), "Screen  Reference");
  EXPECT_EQ(u.text(24), "Reference Manager");

  Scenario back;
  // The first Esc leaves Files, and the second finds the main menu and does not end the program.
  // The highlight is then on Edit, since one step to the right gives Search.
  back.run(kPastTitle + "F\x1b" "\x1b" + Right);
  EXPECT_EQ(back.text(23), kMainOptions);
  EXPECT_EQ(back.text(24), "Search file");
}

TEST(MainMenu, ArrowsBackspaceAndBlankMoveTheHighlight) {
  Scenario s;
  // From Edit two steps reach Print, the blank goes on to Files and the backspace returns to
  // Print, whose description lists its own options.
  s.run(kPastTitle + Right + Right + " " + "\b");
  EXPECT_EQ(s.text(24), "Print  Form  Sheet  Direct  Codes  Hardware  Top");
  Scenario t;
  // Left from the first option wraps round to the last.
  t.run(kPastTitle + Left);
  EXPECT_EQ(t.text(24), "Quit Fylo");
}

TEST(MainMenu, EditWithNoOpenFileAsksForEnterOnly) {
  Scenario s;
  // Neither the letter nor the two-byte key may close the message; the same message must still
  // stand after both.
  s.run(kPastTitle + "E" "x" + F1);
  EXPECT_EQ(s.text(23), "You must open a Fylo file before editing.");
  EXPECT_EQ(s.text(24), "Press <Enter> to continue");
  Scenario t;
  t.run(kPastTitle + "E\r");
  EXPECT_EQ(t.text(23), kMainOptions);
}

TEST(MainMenu, CtrlCIsJustAKey) {
  Scenario s;
  // The bytes arrive as ordinary input and choose nothing in the menu, so the Q after them still
  // opens Quit.
  s.run(kPastTitle + "\x03\x03" "QY");
  EXPECT_TRUE(s.app().quit_confirmed());
}

// The script as the user's own file; the umask does not decide whether it plays.
void write_script(Scenario& s, const std::string& record, mode_t mode = 0644) {
  // The script is a card file: its keys start in the first record, after the 256 bytes of header.
  s.dir().write("AUTOFYLO.FYL", std::string(256, '\0') + record);
  ::chmod(s.dir().file("AUTOFYLO.FYL").c_str(), mode);
}

TEST(StartupScript, PlaysItsKeysBeforeTheKeyboard) {
  Scenario s;
  // A tilde in the script stands for Enter, and the highlight is on Edit when the menu first
  // shows.
  write_script(s, "~");
  s.run(kPastTitle);
  EXPECT_EQ(s.text(23), "You must open a Fylo file before editing.") << "Enter opened Edit";

  Scenario q;
  // The line break between the two keys is skipped. Played as Enter it would answer No to Quit,
  // and the Y would come too late.
  write_script(q, "Q\r\nY");
  q.run(kPastTitle);
  EXPECT_TRUE(q.app().quit_confirmed());

  Scenario stop;
  write_script(stop, "U^QY");
  stop.run(kPastTitle);
  EXPECT_FALSE(stop.app().quit_confirmed()) << "nothing after ^ is played";
  EXPECT_EQ(stop.text(23), "Screen  Reference");
}

TEST(StartupScript, AReadOnlyOrEmptyScriptIsIgnored) {
  Scenario ro;
  // The script would quit if it were played. It is passed over without a message, so the main menu
  // is on the screen.
  write_script(ro, "QY", 0444);
  ro.run(kPastTitle);
  EXPECT_FALSE(ro.app().quit_confirmed());
  EXPECT_EQ(ro.text(23), kMainOptions);

  Scenario empty;
  // A file with no bytes lacks even the header, and the keys then come from the keyboard alone.
  empty.dir().write("AUTOFYLO.FYL", "");
  empty.run(kPastTitle + "QY");
  EXPECT_TRUE(empty.app().quit_confirmed());
}

// A script that others may change is not played, and the user is told once.
TEST(StartupScript, AScriptOthersMayWriteIsNotPlayed) {
  Scenario s;
  write_script(s, "QY", 0666);
  s.run(kPastTitle);
  EXPECT_EQ(s.text(23), "AUTOFYLO.FYL was not played: other users may write to it.");
  EXPECT_EQ(s.text(24), "Press <Enter> to continue");
  Scenario then;
  // Here the group may not write but others may, which is enough to refuse the script. After the
  // one Enter the menu shows, with no second message.
  write_script(then, "QY", 0646);
  then.run(kPastTitle + "\r");
  EXPECT_FALSE(then.app().quit_confirmed());
  EXPECT_EQ(then.text(23), kMainOptions);
}

TEST(ScreenSettings, BlueAndYellowColourTheWholeProgram) {
  Scenario s;
  // Enter keeps the slow display, and the colour letters act without Enter. They count from A as
  // 0: b is 1 and o is 14, so the normal attribute is 0x1E with the background in the high half,
  // and reverse swaps the halves to 0xE1.
  s.run(kPastTitle + "US" "\rbo");
  const auto& screen = s.screen();
  EXPECT_EQ(s.app().console().colors.attr_normal, 0x1E);
  EXPECT_EQ(s.app().console().colors.attr_reverse, 0xE1);
  EXPECT_EQ(s.app().console().colors.attr_wait, 0xE1);
  for (int r : {0, 10, 22, 23}) EXPECT_EQ(screen.at(r, 40).attr, 0x1E) << r;
  EXPECT_EQ(screen.at(24, 40).attr, 0xE1) << "the description line";
  EXPECT_EQ(s.text(23), kMainOptions);
}

TEST(ScreenSettings, ShowsTheColourTableAndTheCurrentAnswers) {
  Scenario s;
  s.run(kPastTitle + "US");
  EXPECT_EQ(s.text(0), "  CODE  COLOR");
  EXPECT_EQ(s.text(17), "    P  White (High Intensity)");
  // The shown answers are those in force: background A is 0 and foreground H is 7, together the
  // attribute 0x07.
  EXPECT_EQ(s.text(23),
            "Slow display (Y/N): N      Background color: A      Foreground color: H");
  EXPECT_EQ(s.text(24), "Slow display reduces screen noise");
}

TEST(ScreenSettings, EqualColoursAreRefusedAndTheQuestionsStartAgain) {
  Scenario s;
  s.run(kPastTitle + "US" "\raa");
  EXPECT_EQ(s.text(24), "Background cannot be the same as foreground! Press <Enter> to continue");
  Scenario t;
  // The Enter answers the refusal. The questions begin again at the slow display, and the colours
  // stay as they were.
  t.run(kPastTitle + "US" "\raa\r");
  EXPECT_EQ(t.text(24), "Slow display reduces screen noise");
  EXPECT_EQ(t.app().console().colors.attr_normal, 0x07);
}

TEST(ScreenSettings, EscStepsBackAndLeavesNothingChanged) {
  Scenario s;
  // At the foreground question three Esc go back to the background, to the slow display and out of
  // the settings. The y and b already given are dropped, as answers take effect only after the
  // last question.
  s.run(kPastTitle + "US" "y" "b" "\x1b" "\x1b" "\x1b");
  EXPECT_EQ(s.app().console().colors.attr_normal, 0x07);
  EXPECT_EQ(s.app().console().slow_display, 'N');
  EXPECT_EQ(s.text(23), kMainOptions);

  Scenario back;
  back.run(kPastTitle + "US" "\r" "b" "\x1b");
  EXPECT_EQ(back.text(24), "Background codes: (A - H)");
}

// Back at the slow display question, the field shows what Enter answers.
TEST(ScreenSettings, BackAtSlowDisplayEnterGivesTheShownAnswer) {
  Scenario s;
  s.run(kPastTitle + "US" "y" "\x1b");
  // The question's text fills columns 0 to 19, so the answer stands in column 20.
  EXPECT_EQ(s.row(23)[20], 'Y');
  EXPECT_EQ(s.text(24), "Slow display reduces screen noise");
  Scenario t;
  t.run(kPastTitle + "US" "y" "\x1b" "\r\r\r");
  EXPECT_EQ(t.app().console().slow_display, 'Y');
  Scenario u;
  // The first visit sets the slow display to Y, so the N at the end can only come from the n typed
  // before Esc, not from the value in force.
  u.run(kPastTitle + "US" "y\r\r" "US" "n" "\x1b" "\r\r\r");
  EXPECT_EQ(u.app().console().slow_display, 'N');
}

TEST(ScreenSettings, EnterKeepsEveryShownValueAndSlowDisplayApplies) {
  Scenario s;
  s.run(kPastTitle + "US" "y\r\r");
  EXPECT_EQ(s.app().console().slow_display, 'Y');
  EXPECT_EQ(s.app().console().colors.attr_normal, 0x07);
  Scenario bright;
  // P is 15, a bright colour, and goes into the background half of the reverse attribute
  // unchanged, giving 0xF0. As a background answer only A to H are offered.
  bright.run(kPastTitle + "US" "\r" "a" "p");
  EXPECT_EQ(bright.app().console().colors.attr_normal, 0x0F);
  EXPECT_EQ(bright.app().console().colors.attr_reverse, 0xF0);
}

}  // namespace
}  // namespace fylo::testing
