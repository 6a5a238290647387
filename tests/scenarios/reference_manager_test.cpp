// The Reference Manager from the main menu: Utilities > Reference chooses a
// style record, and the search shows the records of a reference file with
// the reference in their last field, while the stored records stay as they
// were.
#include <gtest/gtest.h>

#include <algorithm>

#include "transfer_scenario.h"

namespace fylo::testing {
namespace {

using namespace fylo::console::keys;

const CardForm kReferenceForm{false, 512, {"AUTHORS", "TITLE", "JOURNAL", "YEAR", "VOLUME", "PAGES", "KEYWORDS",
                                           "CITATION"}};
const CardForm kStyleForm{false, 256, {"NAME", "NOTE", "TEMPLATE", "PATTERN", "TWO", "LAST", "ETAL", "TITLE",
                                       "JOURNAL", "VOLUME", "PAGES"}};

const std::vector<std::string> kReferences = {
    fields_of({"Watson, J.D.\rCrick, F.H.C.", "Molecular structure of nucleic acids", "Nature", "1953", "171",
               "737-738", "helix", ""}),
    fields_of({"Shannon, C.E.", "A mathematical theory of communication", "Bell Syst. Tech. J.", "1948", "27",
               "379-423", "entropy", ""}),
    fields_of({"Lowry, O.H.\rRosebrough, N.J.\rFarr, A.L.", "Protein measurement", "J. Biol. Chem.", "1951",
               "193", "265-275", "assay", ""}),
};
const std::vector<std::string> kStyles = {
    fields_of({"Author-year", "", "@A (@Y) @T.", "ABCDEFGH", " and ", ", and ", "", "", "", "", ""}),
    fields_of({"Numbered", "", "@A. @J @Y;@V:@P.", "ACDG", ", ", ", ", "3,1", "", "D", "", "C"}),
};

class ReferenceScenario : public ::testing::Test {
 protected:
  void SetUp() override {
    s.dir().write("REFS.FYL", card_file("REFS", kReferenceForm, kReferences));
    s.dir().write("STYLES.FYL", card_file("STYLES", kStyleForm, kStyles));
  }
  // REFS is file 1, STYLES file 2; back at the main menu.
  static std::string opened() { return kPastTitle + open_keys({"REFS", "STYLES"}) + Esc; }
  // Utilities > Reference, style file 2, style record r.
  static std::string style(int r) { return "UR2" + std::to_string(r) + Enter; }

  // Row r as it reads: the empty cells of the field names as blanks.
  std::string shown(int r) const {
    std::string t = s.row(r);
    std::replace(t.begin(), t.end(), '\0', ' ');
    t.erase(t.find_last_not_of(' ') + 1);
    return t;
  }
  // The row of the work area that holds text, or -1.
  int row_with(const std::string& text) const {
    for (int r = 2; r <= 22; ++r)
      if (shown(r).find(text) != std::string::npos) return r;
    return -1;
  }
  // Browsing REFS from its first record.
  static std::string browse() { return "S1" + F2; }

  Scenario s;
};

TEST_F(ReferenceScenario, TheChoiceIsShownTheNextTime) {
  s.run(opened() + "UR");
  EXPECT_EQ(s.text(23), "File: 0");
  EXPECT_EQ(s.text(24), "Enter number of Reference Style File.  0 turns off Reference Manager.");
  s.run(opened() + "UR2");
  EXPECT_EQ(s.text(23), "Form Record: 1");
  EXPECT_EQ(s.text(24), "Records in file STYLES.FYL:  2");
  s.run(opened() + style(2) + "UR");
  EXPECT_EQ(s.text(23), "File: 0             (Current File: STYLES.FYL  Record: 2)");
}

TEST_F(ReferenceScenario, EscAndZeroAtTheFileQuestion) {
  // Esc at the record number goes back to the file question.
  s.run(opened() + "UR2" + Esc);
  EXPECT_EQ(s.text(23), "File: 0");
  EXPECT_EQ(s.text(24), "Enter number of Reference Style File.  0 turns off Reference Manager.");
  // Esc keeps the choice; 0, or Enter, turns the manager off.
  s.run(opened() + style(1) + "UR" + Esc + "UR");
  EXPECT_EQ(s.text(23), "File: 0             (Current File: STYLES.FYL  Record: 1)");
  s.run(opened() + style(1) + "UR0" "UR");
  EXPECT_EQ(s.text(23), "File: 0");
  s.run(opened() + style(1) + "UR\r" "UR");
  EXPECT_EQ(s.text(23), "File: 0");
  // A file that is not open is not taken.
  s.run(opened() + "UR4");
  EXPECT_EQ(s.text(24), "Enter number of Reference Style File.  0 turns off Reference Manager.");
}

TEST_F(ReferenceScenario, BrowsingShowsEachRecordFormatted) {
  const std::string before = s.dir().read("REFS.FYL");
  s.run(opened() + style(1) + browse());
  EXPECT_EQ(s.text(0), "Browsing:  REFS.FYL                Record:     1");
  EXPECT_EQ(shown(row_with("CITATION")),
            "CITATION  Watson, J. D. and Crick, F. H. (1953) Molecular structure of");
  EXPECT_EQ(shown(row_with("CITATION") + 1), "          nucleic acids.");
  EXPECT_NE(row_with("Watson, J.D."), -1) << "the other fields stay as typed";

  s.run(opened() + style(1) + browse() + "F");
  EXPECT_EQ(s.text(0), "Browsing:  REFS.FYL                Record:     2");
  EXPECT_NE(row_with("CITATION  Shannon, C. E. (1948) A mathematical theory of communication."), -1);
  s.run(opened() + style(1) + browse() + "F" "B");
  EXPECT_EQ(s.text(0), "Browsing:  REFS.FYL                Record:     1");
  EXPECT_NE(row_with("CITATION  Watson, J. D. and Crick, F. H. (1953)"), -1);
  s.run(opened() + style(1) + browse() + "G3\r");
  EXPECT_NE(row_with("CITATION  Lowry, O. H., Rosebrough, N. J., and Farr, A. L. (1951) Protein"), -1);
  // Search goes on after the record moved to, formatted as well.
  s.run(opened() + style(1) + browse() + "G2\r" "S");
  EXPECT_EQ(s.text(0), "Browsing:  REFS.FYL                Record:     3");
  EXPECT_NE(row_with("CITATION  Lowry, O. H., Rosebrough, N. J., and Farr, A. L. (1951) Protein"), -1);

  // Another style: the same record in the other form, the et-al rule applied.
  s.run(opened() + style(1) + style(2) + browse() + "G3\r");
  EXPECT_NE(row_with("CITATION  Lowry OH, et al. J Biol Chem 1951;193:265-75."), -1);
  EXPECT_EQ(s.dir().read("REFS.FYL"), before) << "nothing is written back";
}

TEST_F(ReferenceScenario, SearchingShowsTheFoundRecordFormatted) {
  s.run(opened() + style(2) + "S1" "entropy\r");
  EXPECT_EQ(s.text(0), "Searching: REFS.FYL                Record:     2");
  EXPECT_NE(row_with("CITATION  Shannon CE. Bell Syst Tech J 1948;27:379-423."), -1);
}

TEST_F(ReferenceScenario, OtherFilesAndTheManagerOffPassUnchanged) {
  // The style file is no reference file: its records show as stored.
  s.run(opened() + style(1) + "S2" + F2);
  EXPECT_NE(row_with("TEMPLATE  @A (@Y) @T."), -1);
  // Turned off, a reference shows as stored, its citation field empty.
  s.run(opened() + style(1) + "UR0" + browse());
  EXPECT_EQ(shown(row_with("CITATION")), "CITATION");
  s.run(opened() + browse());
  EXPECT_EQ(shown(row_with("CITATION")), "CITATION");
}

TEST_F(ReferenceScenario, ASortedCopyWritesTheFormattedReferences) {
  s.dir().write("COPY.FYL", card_file("COPY", kReferenceForm, {}));
  const std::string before = s.dir().read("REFS.FYL");
  // Files > Records from REFS to COPY, Copy, all records, sorted on AUTHORS.
  s.run(kPastTitle + open_keys({"REFS", "STYLES", "COPY"}) + Esc + style(2) + "FR" "13" "C" "\r" "\r" "\r" "y"
        "a" "a" + Esc + Esc + Esc);
  std::vector<std::string> copies = fixed_texts(s.dir().read("COPY.FYL"), 512);
  for (std::string& c : copies) std::erase(c, '\n');  // the soft line ends of the wrapped citations
  const auto formatted = [](const std::string& record, const std::string& citation) {
    return record.substr(0, record.rfind("\x12\r") + 2) + citation;
  };
  EXPECT_EQ(copies, (std::vector<std::string>{
                        formatted(kReferences[2], "Lowry OH, et al. J Biol Chem 1951;193:265-75."),
                        formatted(kReferences[1], "Shannon CE. Bell Syst Tech J 1948;27:379-423."),
                        formatted(kReferences[0], "Watson JD, Crick FH. Nature 1953;171:737-8."),
                    }));
  EXPECT_EQ(s.dir().read("REFS.FYL"), before) << "the source keeps its records";
}

TEST_F(ReferenceScenario, PrintingPrintsTheReferencesFormatted) {
  // The style stays chosen when its file is closed.
  s.run(opened() + style(2) + "FC2" + Esc + "P" "P" "\r" "\r" "\r" + Esc + Esc);
  const std::string printed = s.dir().read("LPT1");
  for (const char* citation : {"Watson JD, Crick FH. Nature 1953;171:737-8.",
                               "Shannon CE. Bell Syst Tech J 1948;27:379-423.",
                               "Lowry OH, et al. J Biol Chem 1951;193:265-75."})
    EXPECT_NE(printed.find(citation), std::string::npos) << citation << " in\n" << printed;
}


// A list that is held and drawn late still shows each record formatted: the
// reference record's separator after its first field is gathered into a line
// end, where the stored record shows it.
TEST_F(ReferenceScenario, AnAutomaticListShowsTheRecordsFormatted) {
  const std::string list = "S1" + F4 + "DT" "MA" "Q" "a\r";
  s.run(opened() + style(1) + list);
  EXPECT_EQ(s.text(0), "Searching: REFS.FYL                Record:     3");
  EXPECT_EQ(shown(4), "    2 Shannon, C.E.");
  s.run(opened() + list);
  EXPECT_EQ(shown(4), "    2 Shannon, C.E.\x12");
}

}  // namespace
}  // namespace fylo::testing
