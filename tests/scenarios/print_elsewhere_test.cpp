// Printing from outside the Print menu: the search's Print command and its
// output to the printer, and the editor's Print Record key (Shift-F7).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "console/key_codes.h"
#include "search_scenario.h"
#include "support/scenario.h"

namespace fylo::testing {
namespace {

using namespace fylo::console::keys;

const std::string kHeader = " \r\n CARDS.FYL\r\n \r\n \r\n\r\n\r\n";
std::string listed(int number, const std::string& text) {
  const std::string n = std::to_string(number);
  return " " + std::string(5 - n.size(), ' ') + n + "\r\n " + text + " \r\n  \r\n";
}

class PrintElsewhere : public ::testing::Test {
 protected:
  PrintElsewhere() { s.dir().write("CARDS.FYL", card_file("CARDS", CardForm{false, 256, {}}, {"john smith", "mary jones", "anna smith"})); }
  std::string opened() const { return kPastTitle + open_keys({"CARDS"}) + Esc; }
  std::string lpt1() const {
    return std::filesystem::exists(s.dir().path() + "/LPT1") ? s.dir().read("LPT1") : std::string("(none)");
  }
  Scenario s;
};

TEST_F(PrintElsewhere, PrintInTheSearchResultsPrintsTheRecordFoundAndMarksIt) {
  s.run(opened() + "S" "jones\r" "P");
  EXPECT_EQ(lpt1(), kHeader + listed(2, "mary jones"));
  EXPECT_EQ(s.row(0).substr(79), "P");
}

TEST_F(PrintElsewhere, OutputToThePrinterPrintsEveryRecordFound) {
  // Options: Output to screen and printer, automatic mode.
  s.run(opened() + "S" + F4 + "OP" "MA" "Q" "smith\r" "\r");
  EXPECT_EQ(lpt1(), kHeader + listed(1, "john smith") + listed(3, "anna smith"));
}

TEST_F(PrintElsewhere, APrinterThatFailsIsReportedOnceInASearch) {
  std::filesystem::create_directory(s.dir().path() + "/LPT1");
  s.run(opened() + "S" + F4 + "OP" "MA" "Q" "smith\r" "\r");
  // One Enter for the one report; the search then went through both records.
  EXPECT_EQ(s.text(23), "Records found: 2                Records searched: 3   Records screened: 0");
  // Asked for with Print, it is tried again and reported again.
  s.run(opened() + "S" "jones\r" "P");
  EXPECT_EQ(s.text(23), "Cannot print to LPT1: Is a directory");
}

TEST_F(PrintElsewhere, ShiftF7PrintsTheRecordAsEditedAndTheFileKeepsItsRecord) {
  const std::string before = s.dir().read("CARDS.FYL");
  s.run(opened() + "E" "2\r" "new " + extended(console::key::kShiftF1 + 6) + Esc + "A");
  EXPECT_EQ(lpt1(), kHeader + listed(2, "new mary jones"));
  EXPECT_EQ(s.dir().read("CARDS.FYL"), before);
}

}  // namespace
}  // namespace fylo::testing
