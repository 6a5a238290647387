// The key-entry screen and the options screen, driven from the main menu.
#include <gtest/gtest.h>

#include "search_scenario.h"

namespace fylo::testing {
namespace {

using namespace fylo::console::keys;

// Fixture that drives the search screens with key strings. with_file writes P.FYL and returns the
// keys that lead to key entry, a test appends its own keys, and s.run plays them before the screen
// is read row by row. A test with several runs calls with_file for each, so the source file is
// rewritten and the walk from the title repeats.
class KeyEntry : public ::testing::Test {
 protected:
  // Only the source file is written, and no key asks for an index. The first Esc ends the name
  // prompt, the second leaves the Files menu, and S picks Search.
  std::string with_file(const std::vector<std::string>& field_names, const std::vector<std::string>& records = {}) {
    CardForm form;
    form.size = 256;
    form.field_names = field_names;
    s.dir().write("P.FYL", card_file("P", form, records));
    return kPastTitle + "FO" "p\r" + Esc + Esc + "S";
  }
  // The cursor's row: where typing goes.
  int cursor_row() const { return s.screen().cursor_row(); }

  Scenario s;
};

TEST_F(KeyEntry, AFileWithoutFieldsHasOnlyTheGlobalLine) {
  s.run(with_file({}));
  EXPECT_EQ(s.text(0), "Search:    P.FYL");
  EXPECT_EQ(s.text(2), "Field      Search key");
  EXPECT_EQ(s.text(4), "Global");
  EXPECT_EQ(s.text(5), "");
  EXPECT_EQ(s.text(23), "Type search key(s) and press <Enter>");
  EXPECT_EQ(s.text(24), "<F1> Help  <F2> Browse  <F3> Erase keys  <F4> Options  <Esc> Quit");
  // Up and Down edit the one line again, from its start.
  s.run(with_file({}) + Down + Down + "xz" + Up + "y");
  // Up returns to the start of the line, where typing overwrites, so y replaces the x of "xz".
  EXPECT_EQ(s.text(4), "Global     yz");
  EXPECT_EQ(cursor_row(), 4);
}

TEST_F(KeyEntry, FieldLinesAreNamedAndUpAndDownWrap) {
  // Up from Global wraps to Address, Down from Address wraps to Global, and the next Down reaches
  // Name.
  s.run(with_file({"Name", "Address"}) + Up + "town" + Down + "all" + Down + "who");
  EXPECT_EQ(s.text(4), "Global     all");
  EXPECT_EQ(s.text(5), "Name       who");
  EXPECT_EQ(s.text(6), "Address    town");
  EXPECT_EQ(s.text(24), "<F1> Help  <F2> Browse  <F3> Erase keys  <F4> Options  <Esc> Quit  <\x19\x18> field");
}

TEST_F(KeyEntry, KeysComeBackInLowerCaseAndCutAtTenSubKeys) {
  const std::string twelve = "a1|b2|c3|d4|e5|f6|g7|h8|i9|j10|k11|l12";
  // The record does not match, so Enter ends the pass with nothing found, and the space brings
  // back key entry with the keys as the program keeps them.
  s.run(with_file({}, {"nothing here"}) + "John&Smith\r" " ");
  EXPECT_EQ(s.text(4), "Global     john&smith");
  s.run(with_file({}, {"nothing here"}) + twelve + "\r" " ");
  EXPECT_EQ(s.text(4), "Global     a1|b2|c3|d4|e5|f6|g7|h8|i9|j10");
}

TEST_F(KeyEntry, KeysStayForTheNextSearchAndF3ErasesThemAll) {
  s.run(with_file({"Name", "Address"}, {"x"}) + "one" + Down + "two" + Down + "three\r" " ");
  EXPECT_EQ(s.text(5), "Name       two");
  s.run(with_file({"Name", "Address"}, {"x"}) + "one" + Down + "two" + Down + "three\r" " " + F3);
  EXPECT_EQ(s.text(4), "Global");
  EXPECT_EQ(s.text(5), "Name");
  EXPECT_EQ(s.text(6), "Address");
  EXPECT_EQ(cursor_row(), 4) << "the cursor starts on the Global line again";
}

TEST_F(KeyEntry, EnterWithNoKeysFindsEveryRecord) {
  // One S is typed for each of the three records, and the counts are read after the last.
  s.run(with_file({}, {"a", "b", "c"}) + "\r" "SSS");
  EXPECT_EQ(s.text(23), "Records found: 3                Records searched: 3   Records screened: 0");
}

TEST_F(KeyEntry, F1ShowsTheSearchHelpAndEscReturnsToTheMainMenu) {
  s.run(with_file({}) + F1);
  EXPECT_EQ(s.text(0), "Type search key(s) and press enter to begin search.");
  s.run(with_file({}) + F1 + " ");
  EXPECT_EQ(s.text(4), "Global");
  s.run(with_file({}) + Esc);
  EXPECT_EQ(s.text(2), " 1   P.FYL              Fylo      None     256          0              0");
  EXPECT_EQ(s.text(23), "Edit  Search  Print  Files  Utilities  Quit");
}

TEST_F(KeyEntry, TheOptionsScreenShowsEachChoice) {
  s.run(with_file({}) + F4);
  EXPECT_EQ(s.text(2), "CURRENT SEARCH OPTIONS");
  EXPECT_EQ(s.text(4), "DISPLAY:        Page of text");
  EXPECT_EQ(s.text(6), "OUTPUT FILE:");
  EXPECT_EQ(s.text(8), "OUTPUT TO:      Screen");
  EXPECT_EQ(s.text(10), "COUNT:          Display count of records found");
  EXPECT_EQ(s.text(12), "SEARCH MODE:    Manual");
  EXPECT_EQ(s.text(23), "Display  File  Output  Count  Mode  Quit");
  // Each pair is a menu letter and its choice. The quoted "F1" is the letter F and file number 1,
  // not the function key, which is why P.FYL appears.
  s.run(with_file({}) + F4 + "DT" "F1" "OA" "CN" "MA");
  EXPECT_EQ(s.text(4), "DISPLAY:        Top line of text");
  EXPECT_EQ(s.text(6), "OUTPUT FILE:    P.FYL");
  EXPECT_EQ(s.text(8), "OUTPUT TO:      Screen, Printer and Output file");
  EXPECT_EQ(s.text(10), "COUNT:          Do not display count of records found");
  EXPECT_EQ(s.text(12), "SEARCH MODE:    Automatic");
  s.run(with_file({}) + F4 + "F1" "F0");
  EXPECT_EQ(s.text(6), "OUTPUT FILE:") << "0 removes the output file";
  s.run(with_file({}) + F4 + "F");
  EXPECT_EQ(s.text(24), "Enter number of output file;  press <Esc> for no file");
  s.run(with_file({}) + F4 + "Q");
  EXPECT_EQ(s.text(4), "Global") << "Quit redraws the key-entry screen";
}

TEST_F(KeyEntry, WithCountNoAPassEndsWithoutCounts) {
  // Automatic mode needs no key at the record found, and with counts off no key is needed to get
  // back to the key-entry prompt.
  s.run(with_file({}, {"a"}) + F4 + "CN" "MA" "Q" "\r");
  EXPECT_EQ(s.text(23), "Type search key(s) and press <Enter>");
}

}  // namespace
}  // namespace fylo::testing
