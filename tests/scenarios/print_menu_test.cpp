// The Print menu driven by keys, with the bytes written to LPT1 and LPT2.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "search_scenario.h"
#include "support/scenario.h"

namespace fylo::testing {
namespace {

using namespace fylo::console::keys;

// The standard listing on the default sheet: the header, and each record's
// number, its line and an empty line, all after a left margin of one blank.
std::string header(const std::string& file) { return " \r\n " + file + "\r\n \r\n \r\n\r\n\r\n"; }
std::string listed(int number, const std::string& text) {
  const std::string n = std::to_string(number);
  return " " + std::string(5 - n.size(), ' ') + n + "\r\n " + text + " \r\n  \r\n";
}

class PrintMenu : public ::testing::Test {
 protected:
  void add(const std::string& name, const std::vector<std::string>& records, CardForm form = {}) {
    form.size = 256;
    s.dir().write(name + ".FYL", card_file(name, form, records));
    names.push_back(name);
  }
  std::string opened() const { return kPastTitle + open_keys(names) + Esc; }
  std::string lpt(int n) const {
    const std::string name = "LPT" + std::to_string(n);
    return std::filesystem::exists(s.dir().path() + "/" + name) ? s.dir().read(name) : std::string("(none)");
  }
  bool shown(const std::string& text) const {
    for (int r = 0; r < 25; ++r)
      if (s.row(r).find(text) != std::string::npos) return true;
    return false;
  }

  Scenario s;
  std::vector<std::string> names;
};

// From the Print menu: Print, the range, no sort, then Esc at the next range.
const std::string kPrintAll = "P" "\r" "\r" "\r" + Esc;

TEST_F(PrintMenu, PrintsARangeThroughTheStandardListingIntoLpt1) {
  add("CARDS", {"alpha", "beta", "gamma"});
  s.run(opened() + "P" + kPrintAll + "P" "2\r" "2\r" + Esc + Esc);
  EXPECT_EQ(lpt(1), header("CARDS.FYL") + listed(1, "alpha") + listed(2, "beta") + listed(3, "gamma") +
                        listed(2, "beta"));
  EXPECT_EQ(lpt(2), "(none)");
}

TEST_F(PrintMenu, SortedPrintingSkipsEmptyRecordsAndUnsortedPrintsThem) {
  add("CARDS", {"pear", "apple", "", "fig", "kiwi"});
  s.run(opened() + "P" "P" "\r" "\r" "Y" + Esc + Esc);
  EXPECT_EQ(lpt(1), header("CARDS.FYL") + listed(2, "apple") + listed(4, "fig") + listed(5, "kiwi") +
                        listed(1, "pear"));
  std::filesystem::remove(s.dir().path() + "/LPT1");
  s.run(opened() + "P" + kPrintAll + Esc);
  EXPECT_EQ(lpt(1), header("CARDS.FYL") + listed(1, "pear") + listed(2, "apple") + listed(3, "") +
                        listed(4, "fig") + listed(5, "kiwi"));
}

TEST_F(PrintMenu, ATextFileIsPrintedRecordByRecordFromItsStart) {
  // A file without record numbers: the range counts its records in order,
  // and there is no sort question.
  s.dir().write("notes.txt", "first line\nsecond line\nthird\n");
  s.run(kPastTitle + "FO" "notes.txt\r" "1" "2" + Esc + Esc + "P" + kPrintAll + Esc);
  EXPECT_EQ(lpt(1), header("NOTES.TXT") + listed(1, "first line") + listed(2, "second line") + listed(3, "third"));
  std::filesystem::remove(s.dir().path() + "/LPT1");
  s.run(kPastTitle + "FO" "notes.txt\r" "1" "2" + Esc + Esc + "P" "P" "2\r" "2\r" + Esc + Esc);
  EXPECT_EQ(lpt(1), header("NOTES.TXT") + listed(2, "second line"));
}

TEST_F(PrintMenu, FormTakesARecordOfAnOpenFileThatStaysAfterTheFileIsClosed) {
  add("CARDS", {"Ann\x12\rRoad 1", "Bob\x12\rLane 2"}, CardForm{false, 256, {"Name", "Street"}});
  add("FORMATS", {"@$66 1 80 0 0 N N\r@#-3@A, @B\r", "@A\r"});
  // Form: file 2, record 1; close file 2; print both records.
  s.run(opened() + "P" "F" "2" "\r" + Esc + "FC2" + Esc + "P" + kPrintAll + Esc);
  EXPECT_EQ(lpt(1), " 1  Ann, Road 1\r\n 2  Bob, Lane 2\r\n");
  EXPECT_NE(s.text(2).find("CARDS.FYL"), std::string::npos);
  EXPECT_EQ(s.text(3).find("FORMATS"), std::string::npos) << "file 2 closed";
  // Form 0 brings the standard listing back.
  std::filesystem::remove(s.dir().path() + "/LPT1");
  names = {"CARDS", "FORMATS"};
  s.run(opened() + "P" "F" "2" "\r" "F" "0" "P" "1\r" "1\r" + Esc + Esc);
  EXPECT_EQ(lpt(1), header("CARDS.FYL") + " " + std::string(4, ' ') + "1\r\n Name      Ann \r\n Street    Road 1 \r\n  \r\n");
}

TEST_F(PrintMenu, FormTakesTheRecordOfATextFileCountedFromItsStart) {
  add("CARDS", {"alpha", "beta"});
  // Records of the text file end at an empty line; its second is the format.
  s.dir().write("forms.txt", "first\n\n@$66 1 80 0 0 N N\n@#-3@A\n\n");
  s.run(kPastTitle + "FO" "CARDS\r" "forms.txt\r" "1" "1" + Esc + Esc + "P" "F" "2" "2\r" "P" "1" "\r" "\r" "\r" + Esc +
        Esc);
  EXPECT_EQ(lpt(1), " 1  alpha\r\n 2  beta\r\n");
}

TEST_F(PrintMenu, HardwareChoosesTheSecondPortAndLineEndsWithoutLineFeed) {
  add("CARDS", {"one"});
  s.run(opened() + "P" "H" "2" "N" "P" "\r" "\r" + Esc + Esc);
  EXPECT_EQ(lpt(1), "(none)");
  EXPECT_EQ(lpt(2), " \r CARDS.FYL\r \r \r\r\r     1\r one \r  \r");
}

TEST_F(PrintMenu, SheetSavesWithF10CancelsWithEscAndRefusesBrokenRules) {
  add("CARDS", {"one"});
  // Page length 10, left margin 3; a right margin of 12 is refused (the
  // bell), 13 is taken; a top margin of 10 is refused, 6 taken; a bottom
  // margin of 5 is refused (6 + 5 > 10), 0 taken; F10 at Form saves. A
  // second Sheet changes the page length and is left with Esc.
  const std::string sheet = "S" "10\r" "3\r" "12\r" "13\r" "10\r" "6\r" "5\r" "0\r" + F10;
  s.run(opened() + "P" + sheet + "S" "20" + Esc + "P" "\r" "\r" + Esc + Esc);
  EXPECT_EQ(s.platform().bells(), 3);
  // The Sheet form leaves the counter at 1: the header's other five lines
  // come first, each after the left margin of 3.
  EXPECT_EQ(lpt(1), "   \r\n   CARDS.FYL\r\n   \r\n   \r\n\r\n" "       1\r\n   one \r\n    \r\n");
}

TEST_F(PrintMenu, CodesDirectAndTop) {
  add("CARDS", {"\x95" "bold\xa2 \x97under\xa3"});
  // Codes: bold on cleared, bold off "\027E" (the E ends the run), the
  // underline codes kept; Direct prints a line; Top puts the header first.
  std::string del8;
  for (int i = 0; i < 8; ++i) del8 += Del;
  s.run(opened() + "P" "C" + del8 + "\r" + End + Backspace + Backspace + Backspace + Backspace + "E\r" "\r" "\r" +
        "D" "x\\065\\\\y\r" + Esc + "T" "\r" "P" "\r" "\r" + Esc + Esc);
  EXPECT_EQ(lpt(1), " xA\\y\r\n" + header("CARDS.FYL") + "     1\r\n bold\x1b" " \x1b-\x01under\x1b-" + std::string(1, '\0') +
                        " \r\n  \r\n");
}

TEST_F(PrintMenu, APortThatCannotBeWrittenIsReportedOnceAndNothingLooksPrinted) {
  add("CARDS", {"one", "two", "three"});
  std::filesystem::create_directory(s.dir().path() + "/LPT1");
  s.run(opened() + "P" + kPrintAll.substr(0, 4));
  EXPECT_EQ(s.text(23), "Cannot print to LPT1: Is a directory");
  // Enter: back at the Print menu, not at the next record or range.
  s.run(opened() + "P" + kPrintAll.substr(0, 4) + "\r");
  EXPECT_EQ(s.text(23).substr(0, 6), "Print ");
}

TEST_F(PrintMenu, AFifoWithoutAReaderFailsAtOnce) {
  add("CARDS", {"one"});
  ASSERT_EQ(::mkfifo((s.dir().path() + "/LPT1").c_str(), 0600), 0);
  s.run(opened() + "P" "D" "hello\r");
  EXPECT_EQ(s.text(23), "Cannot print to LPT1: no program reads it");
}

TEST_F(PrintMenu, EscWhilePrintingStopsTheCommand) {
  add("CARDS", {"one", "two", "three"});
  // Keys typed while printing reach the printing's poll: the Esc stops it
  // before its first byte, and the Print menu comes back, not the next range.
  console::VirtualPlatform platform(opened() + "P" "P" "\r" "\r" "\r" + Esc);
  platform.set_polls_see_keys(true);
  app::Application app(platform, s.dir().path(), s.cache_dir().path());
  app.run();
  EXPECT_EQ(lpt(1), "(none)");
  EXPECT_EQ(app.console().screen().row_text(23).substr(0, 6), "Print ");
}

TEST_F(PrintMenu, PrintWithNoFileOpenSaysSoAndLeavesThePrintMenu) {
  s.run(kPastTitle + "P" "P");
  EXPECT_EQ(s.text(23), "No Fylo file opened!");
  s.run(kPastTitle + "P" "P" "\r");
  EXPECT_EQ(s.text(23).substr(0, 6), "Edit  ");
}

}  // namespace
}  // namespace fylo::testing
