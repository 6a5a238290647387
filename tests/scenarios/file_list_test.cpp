// Files > List driven by keys on a temporary directory: the pattern rules,
// pages of the short list, the extended list, and Open and Erase from the
// bar by the full name of the file under it.
#include <gtest/gtest.h>
#include <sys/time.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "dirs_scenario.h"
#include "support/local_time.h"
#include "support/scenario.h"

namespace fylo::testing {
namespace {

using namespace fylo::console::keys;
namespace fs = std::filesystem;

// The keys stop at the pattern prompt, so each test adds the pattern itself. A lone "\r" accepts
// the pre-set *.fyl, while other text typed there takes its place.
const std::string kList = kPastTitle + "FL";
const std::string kBarPrompt = "Position cursor bar: Press O to open a file; E to erase a file";
// Byte AF is the double right angle mark in code page 437. The list puts it in the last place of a
// cell whose name was cut.
const std::string kCut = "\xAF";

// The attribute is a PC text one, with the background in the high four bits and the foreground in
// the low four: 0x07 is plain text, 0x70 the reversed cells of the bar.
std::uint8_t attribute(Scenario& s, int row, int column) {
  return s.screen().at(row, column).attr;
}

// The short list has rows 9 to 19 with five cells each, so a page holds 11 * 5 = 55 names and the
// 56th goes alone to the second page. A cell takes 15 columns, of which the bar covers the first
// 14.
TEST(FileList, FiftySixFilesMakeTwoPagesOfTheShortList) {
  Scenario s;
  for (int n = 1; n <= 56; ++n) {
    char name[16];
    // The two digits keep the order of the names the same as that of the numbers; without the
    // zero, F10 would sort before F2.
    std::snprintf(name, sizeof name, "F%02d.FYL", n);
    s.dir().write(name, "");
  }
  s.run(kList + "\r");
  EXPECT_EQ(s.text(9), "F01.FYL        F02.FYL        F03.FYL        F04.FYL        F05.FYL");
  EXPECT_EQ(s.text(19), "F51.FYL        F52.FYL        F53.FYL        F54.FYL        F55.FYL");
  EXPECT_EQ(s.text(20), "");
  EXPECT_EQ(s.text(22), "More files!  Press <PgDn> for next page.");
  EXPECT_EQ(s.text(24), kBarPrompt);
  for (int c = 0; c < 14; ++c) EXPECT_EQ(attribute(s, 9, c), 0x70) << "the bar, column " << c;
  EXPECT_EQ(attribute(s, 9, 14), 0x07);

  // Each run starts again at the title, but the directory keeps its files, so the list is built
  // anew from the same 56 names.
  s.run(kList + "\r" + PgDn);
  EXPECT_EQ(s.text(9), "F56.FYL");
  EXPECT_EQ(s.text(10), "");
  EXPECT_EQ(s.text(22), "");
  EXPECT_EQ(attribute(s, 9, 0), 0x70) << "the bar begins the page again";

  s.run(kList + "\r" + PgDn + Down + Right + PgDn);
  EXPECT_EQ(s.text(9), "") << "after the last page an empty one";
  EXPECT_EQ(s.text(24), kBarPrompt);
}

// Seven names fill row 9 and two cells of row 10. The bar wraps within these two rows, yet it also
// reaches the blank cells of the second: Up and Left end at row 10, column 4 * 15 = 60.
TEST(FileList, TheBarWrapsOverTheRowsListedAndEveryColumn) {
  Scenario s;
  for (const char* n : {"A.FYL", "B.FYL", "C.FYL", "D.FYL", "E.FYL", "F.FYL", "G.FYL"}) s.dir().write(n, "");
  // Up from the first row goes to the last listed; Left from the first column to the fifth.
  s.run(kList + "\r" + Up + Left + "\r" "x");
  EXPECT_EQ(attribute(s, 10, 60), 0x70);
  EXPECT_EQ(attribute(s, 9, 0), 0x07);
  EXPECT_EQ(s.text(24), kBarPrompt) << "Enter and other keys do nothing";
  // Two Downs over two rows come back to row 9, and two Rights give column 2 * 15 = 30.
  s.run(kList + "\r" + Down + Down + Right + Right);
  EXPECT_EQ(attribute(s, 9, 30), 0x70);
}

TEST(FileList, TheExtendedListShowsSizesDatesAndDirectories) {
  Scenario s;
  s.dir().write("CARDS.FYL", std::string(1792, 'x'));
  fs::create_directory(s.dir() / "OLD");
  const std::time_t when = local_time(2023, 11, 4, 17, 30);
  // utimes takes the access time first and the modification time second; both are set to the same
  // moment, so the date expected does not hang on when the test runs.
  const timeval times[2] = {{when, 0}, {when, 0}};
  ASSERT_EQ(::utimes((s.dir() / "CARDS.FYL").c_str(), times), 0);
  ASSERT_EQ(::utimes((s.dir() / "OLD").c_str(), times), 0);
  // F10 in place of Enter ends the pattern and asks for the extended list.
  s.run(kList + "*.*" + F10);
  const std::string row = s.row(9);
  // An entry is 39 columns wide with its date at column 22. The second entry starts after the
  // dividing line at column 40, so its date is at 40 + 22 = 62.
  EXPECT_EQ(row.substr(0, 39), "CARDS.FYL       1792  11-04-2023 17:30 ");
  EXPECT_EQ(row[39], '\xB3');
  EXPECT_EQ(row.substr(40, 4), "OLD*");
  EXPECT_EQ(row.substr(62, 16), "11-04-2023 17:30");
  // The dividing line runs down to row 21 even where no file is listed.
  for (int r = 9; r <= 21; ++r) EXPECT_EQ(s.row(r)[39], '\xB3') << "row " << r;
  for (int c = 0; c < 39; ++c) EXPECT_EQ(attribute(s, 9, c), 0x70) << "the bar, column " << c;
  s.run(kList + "*.*" + F10 + Down);
  EXPECT_EQ(attribute(s, 9, 0), 0x70) << "one listed row: Down stays on it";
}

// CARDS.FYL and cards.fyl must be two files, so the temporary directory has to lie on a file
// system that tells case apart. The rows also fix the order, which ignores case: abc.txt comes
// before CARDS.FYL.
TEST(FileList, ThePatternMatchesWithoutRegardToCase) {
  struct Case {
    std::string pattern;
    std::string row;
  } cases[] = {
      {"\r", "CARDS.FYL      cards.fyl"},
      {"*.*\r", "abc.txt        CARDS.FYL      cards.fyl      README         x.fylo"},
      {"A?C.TXT\r", "abc.txt"},
      {"*.\r", "README"},
  };
  for (const Case& c : cases) {
    Scenario s;
    for (const char* n : {"CARDS.FYL", "cards.fyl", "README", "abc.txt", "x.fylo"}) s.dir().write(n, "");
    s.run(kList + c.pattern);
    EXPECT_EQ(s.text(9), c.row) << c.pattern;
  }
}

TEST(FileList, NoMatchAsksForThePatternAgain) {
  Scenario s;
  s.dir().write("notes.txt", "");
  s.run(kList + "\r");
  EXPECT_EQ(s.text(24), "No matching files found.  Press <Enter> to continue");
  s.run(kList + "\r" "\r");
  EXPECT_EQ(s.text(23), "List:  *.fyl") << "the pattern is pre-set again";
  EXPECT_EQ(s.text(8), "Drive: C");
}

TEST(FileList, FreeSpaceIsShownForDriveCOnly) {
  Scenario s;
  s.dir().write("A.FYL", "");
  s.run(kList + "\r");
  EXPECT_EQ(s.row(8).substr(64, 6), "Free: ");
  // The figure depends on the machine, so the test asks only that there is one and that it is not
  // negative.
  const std::string figure = s.text(8).substr(70);
  EXPECT_FALSE(figure.empty());
  EXPECT_NE(figure[0], '-');
  for (const char* pattern : {"b:*.*\r", "B:*.*\r"}) {
    s.run(kList + pattern);
    EXPECT_EQ(s.text(8), "Drive: C") << pattern;
    EXPECT_EQ(s.text(24), "No matching files found.  Press <Enter> to continue");
  }
}

TEST(FileList, OpenTakesTheFullNameOfTheFileUnderTheBar) {
  Scenario s;
  s.dir().write("CARDS.FYL", card());
  // card() alone counts as one record, and each further 512 bytes add one. The count in the
  // open-file list thus tells which file was opened.
  s.dir().write("my letters.fyl", card() + std::string(512, 'x'));
  s.run(kList + "\r" "O" + Right + "o");
  EXPECT_EQ(s.text(9), "CARDS.FYL      my letters.fyl");
  EXPECT_EQ(s.text(2), " 1   CARDS.FYL          Fylo      None     512          0              1");
  EXPECT_EQ(s.text(3), " 2   MY LETTERS.FYL     Fylo      None     512          0              2");
  EXPECT_EQ(s.text(24), kBarPrompt);
}

// Both names are cut to the same 13 characters and the mark, so the cells look alike. Only the
// full name and the count, 1 + 1024 / 512 = 3, show that the second was opened.
TEST(FileList, ANameThatDoesNotFitIsCutWithAMarkAndOpenedWhole) {
  Scenario s;
  s.dir().write("addresses-2024.fyl", card());
  s.dir().write("addresses-2025.fyl", card() + std::string(1024, 'x'));
  s.run(kList + "\r" + Right + "O");
  EXPECT_EQ(s.text(9), "addresses-202" + kCut + " addresses-202" + kCut);
  EXPECT_EQ(s.text(2), " 1   ADDRESSES-2025.FYL Fylo      None     512          0              3");
}

// A file of the same name with one record lies in the starting directory; opening by the bare name
// would find that one and show 1.
TEST(FileList, OpenFindsTheListedFileInItsOwnDirectory) {
  Scenario s;
  fs::create_directory(s.dir() / "sub");
  s.dir().write("X.FYL", card());
  s.dir().write("sub/X.FYL", card() + std::string(1024, 'x'));
  s.run(kList + typed(s.dir() / "sub") + "\\*.fyl\r" "O");
  EXPECT_EQ(s.text(2).substr(s.text(2).size() - 1), "3") << "the three records of sub's X.FYL";
}

TEST(FileList, ADirectoryOrABlankCellIsNotOpened) {
  Scenario s;
  fs::create_directory(s.dir() / "OLD.FYL");
  s.run(kList + "\r" "O");
  EXPECT_EQ(s.text(9), "OLD.FYL*");
  EXPECT_EQ(s.text(23), "Unable to open file!  Press <Enter> to continue");
  EXPECT_EQ(s.text(2), " 1");
  // The bar can stand on a blank cell, where O rings the bell and leaves the prompt as it was.
  s.run(kList + "\r" + Right + "O");
  EXPECT_EQ(s.platform().bells(), 1);
  EXPECT_EQ(s.text(24), kBarPrompt);
}

TEST(FileList, WithFiveFilesOpenNoMoreAreOpened) {
  Scenario s;
  std::string keys = kList + "\r";
  for (const char* n : {"A.FYL", "B.FYL", "C.FYL", "D.FYL", "E.FYL", "F.FYL"}) {
    s.dir().write(n, card());
    // The sixth O meets the limit of five. The Right sent after it does not dismiss the message,
    // which waits for Enter.
    keys += "O" + Right;
  }
  s.run(keys);
  EXPECT_EQ(s.text(6).substr(0, 10), " 5   E.FYL");
  EXPECT_EQ(s.text(24), "Maximum number of files already opened!  Press <Enter> to continue");
}

TEST(FileList, EraseRemovesTheFileAfterYes) {
  Scenario s;
  s.dir().write("CARDS.FYL", "");
  s.dir().write("OLD.FYL", "");
  s.run(kList + "\r" + Right + "E");
  EXPECT_EQ(s.text(23), "Erase: OLD.FYL (y/n)");
  s.run(kList + "\r" + Right + "e" "n");
  EXPECT_TRUE(fs::exists(s.dir() / "OLD.FYL"));
  EXPECT_EQ(s.text(24), kBarPrompt);
  s.run(kList + "\r" + Right + "E" "y");
  EXPECT_FALSE(fs::exists(s.dir() / "OLD.FYL"));
  EXPECT_TRUE(fs::exists(s.dir() / "CARDS.FYL"));
  EXPECT_EQ(s.text(9), "CARDS.FYL");
  // The erased name leaves its cell blank under the bar, so the second E finds no file and rings
  // the bell.
  s.run(kList + "\r" "E" "y" "E");
  EXPECT_EQ(s.platform().bells(), 1) << "nothing left to erase in the cell";
}

TEST(FileList, AnOpenFileIsNotErasedByAnyOfItsNames) {
  Scenario s;
  s.dir().write("CARDS.FYL", card());
  // A hard link gives the same file a second name. Comparing names would miss it, so the refusal
  // must come from knowing the file itself.
  ASSERT_EQ(::link((s.dir() / "CARDS.FYL").c_str(), (s.dir() / "OTHER.FYL").c_str()), 0);
  s.dir().write("CARD", "");
  // Listed: CARD, CARDS.FYL, OTHER.FYL.
  s.run(kList + "*.*\r" + Right + "O" + Right + "Ey");
  EXPECT_EQ(s.text(24), "File currently open!  It must first be Closed.  Press <Enter> to continue");
  EXPECT_EQ(s.platform().bells(), 1);
  EXPECT_TRUE(fs::exists(s.dir() / "OTHER.FYL"));
  s.run(kList + "*.*\r" + Right + "O" + Left + "Ey");
  EXPECT_FALSE(fs::exists(s.dir() / "CARD")) << "a name that begins an open file's name is no open file";
}

TEST(FileList, TheIndexFileOfAnOpenFileIsOpenToo) {
  Scenario s;
  // Building the file leaves it open in the same run, and Esc goes back to the Files menu, where L
  // starts the list.
  s.run(kPastTitle + "FO" + build_keys("cards", CardForm{}) + Esc + "L" "*.map\r" "Ey");
  EXPECT_EQ(s.text(24), "File currently open!  It must first be Closed.  Press <Enter> to continue");
  EXPECT_TRUE(fs::exists(s.dir() / "CARDS.MAP"));
}

TEST(FileList, ControlCharactersInANameShowAsCharacters) {
  Scenario s;
  // A newline or backspace sent to the screen as a control would move the cursor. The empty row 10
  // shows that the name stayed in its cell.
  s.dir().write("a\nb\bc.fyl", card());
  s.run(kList + "\r" "E");
  EXPECT_EQ(s.text(9), "a\nb\bc.fyl");
  EXPECT_EQ(s.text(10), "");
  EXPECT_EQ(s.text(23), "Erase: a\nb\bc.fyl (y/n)");
  s.run(kList + "\r" "Ey");
  EXPECT_FALSE(fs::exists(s.dir() / "a\nb\bc.fyl"));
}

TEST(FileList, OnlyRegularFilesAreErased) {
  Scenario s;
  fs::create_directory(s.dir() / "OLD");
  // The question is asked for a directory as well; the refusal comes only after the y.
  s.run(kList + "*.*\r" "Ey");
  EXPECT_EQ(s.text(24), "Unable to erase file!   Press <Enter> to continue");
  EXPECT_TRUE(fs::is_directory(s.dir() / "OLD"));
}

TEST(FileList, EscLeavesFromThePatternAndFromTheBar) {
  Scenario s;
  s.dir().write("A.FYL", "");
  s.run(kList + Esc);
  EXPECT_EQ(s.text(8), "");
  EXPECT_EQ(s.text(23), "Open  Close  Records  List  Directory  Index  Fields  Memory  Status");
  s.run(kList + "\r" + Esc);
  EXPECT_EQ(s.text(9), "");
  EXPECT_EQ(s.text(23), "Open  Close  Records  List  Directory  Index  Fields  Memory  Status");
}

TEST(FileList, TheHeadShowsTheDirectoryChangedInto) {
  Scenario s;
  fs::create_directory(s.dir() / "sub");
  s.dir().write("sub/IN.FYL", "");
  const std::string sub = typed(s.dir() / "sub");
  // IN.FYL exists only in sub, so its being listed shows that the plain pattern follows the
  // directory changed into.
  s.run(kPastTitle + "FDC" + sub + "\r" "L" "\r");
  EXPECT_EQ(s.text(8).substr(0, 5 + sub.size()), "Dir: " + sub);
  EXPECT_EQ(s.text(9), "IN.FYL");
}

}  // namespace
}  // namespace fylo::testing
