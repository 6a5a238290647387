// The Search command from the main menu: passes over several open files,
// the end-of-search prompt and the counts, the results menu (Quit, Goto,
// Edit, Write), browsing, automatic mode and the output file.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>

#include "console/file_faults.h"
#include "index/signature.h"
#include "search_scenario.h"

namespace fylo::testing {
namespace {

using namespace fylo::console::keys;

// Mode Automatic on the options screen (a function: the key names are
// made in another file's static initialisation).
std::string automatic() { return F4 + "MA" "Q"; }

// Fixed-length files of 256 bytes, written and opened in slots 1 up;
// opened_keys leaves the Files menu. Slot 2 can be closed to leave a gap.
class SearchScenario : public ::testing::Test {
 protected:
  void add(const std::string& name, const std::vector<std::string>& records, CardForm form = {}) {
    if (form.size == 512) form.size = 256;
    s.dir().write(name + ".FYL", card_file(name, form, records));
    names.push_back(name);
  }
  // Opens the files and indexes those named in `indexed` (slot numbers).
  std::string opened(const std::string& indexed = "") {
    std::string k = kPastTitle + "FO";
    for (const std::string& n : names) k += n + "\r";
    k += Esc;
    for (char f : indexed) k += std::string("I") + f + "1";
    return k + Esc;
  }
  std::string counts_row() const { return s.text(23); }
  // Rows 0-22 are those of a screen a run ended on before, and the bells
  // rung as many (some).
  void expect_screen_of(const console::ScreenBuffer& screen, int bells) {
    for (int r = 0; r <= console::kWorkAreaLastRow; ++r)
      for (int c = 0; c < console::kColumns; ++c)
        ASSERT_EQ(screen.at(r, c), s.screen().at(r, c)) << r << "," << c;
    EXPECT_GT(bells, 0);
    EXPECT_EQ(bells, s.platform().bells());
  }

  Scenario s;
  std::vector<std::string> names;
};

const std::vector<std::string> kThree = {"john smith", "mary jones", "Anna SMITH"};

TEST_F(SearchScenario, APassGoesFromTheChosenFileToEachOpenFileAfterIt) {
  for (const char* n : {"A", "B", "C", "D"}) add(n, kThree);
  const std::string files_1_3_4 = opened() + "FC2" + Esc;
  s.run(files_1_3_4 + "S3" + automatic() + "smith\r");
  EXPECT_EQ(s.text(23), "End of search of file C.FYL");
  EXPECT_EQ(s.text(24), "Press <Esc> to quit;  <Enter> to search D.FYL");

  s.run(files_1_3_4 + "S3" + automatic() + "smith\r" "\r");
  EXPECT_EQ(s.text(23), "Records found: 4                Records searched: 6   Records screened: 0");
  EXPECT_EQ(s.text(24), "Press any key to continue");

  s.run(files_1_3_4 + "S1" + automatic() + "smith\r" "x" + F1 + "\r");
  EXPECT_EQ(s.text(24), "Press <Esc> to quit;  <Enter> to search D.FYL") << "other keys wait on";
  s.run(files_1_3_4 + "S1" + automatic() + "smith\r" "\r" "\r");
  EXPECT_EQ(s.text(23), "Records found: 6                Records searched: 9   Records screened: 0");
}

TEST_F(SearchScenario, EscAtTheFirstPromptShowsTheCountsOfThePass) {
  for (const char* n : {"A", "B", "C"}) add(n, kThree);
  s.run(opened() + "S1" + automatic() + "smith\r" + Esc);
  EXPECT_EQ(s.text(23), "Records found: 2                Records searched: 3   Records screened: 0");
  // Any key then returns to the key-entry screen, the keys still there.
  s.run(opened() + "S1" + automatic() + "smith\r" + Esc + " ");
  EXPECT_EQ(s.text(0), "Search:    A.FYL");
  EXPECT_EQ(s.text(4), "Global     smith");
}

TEST_F(SearchScenario, QuitInTheResultsMenuEndsOnlyThatFile) {
  add("A", kThree);
  add("B", kThree);
  s.run(opened() + "S1" "smith\r");
  EXPECT_EQ(s.text(0), "Searching: A.FYL                   Record:     1");
  EXPECT_EQ(s.text(2), "john smith");
  EXPECT_EQ(s.text(23), "Search  Edit  Key  Forward  Backward  Goto  Print  Write  Quit");
  EXPECT_EQ(s.text(24), "Continue search");
  s.run(opened() + "S1" "smith\r" "Q");
  EXPECT_EQ(s.text(23), "End of search of file A.FYL");
  s.run(opened() + "S1" "smith\r" "S");
  EXPECT_EQ(s.text(0), "Searching: A.FYL                   Record:     3");
  EXPECT_EQ(s.text(2), "Anna SMITH");
}

TEST_F(SearchScenario, ScreeningSkipsBlocksThatCannotMatch) {
  std::vector<std::string> records;
  for (int n = 1; n <= 40; ++n) records.push_back("record " + std::to_string(n) + " alpha beta");
  records[36] = "record 37 smithson";
  add("A", records);
  s.run(opened("1") + "S" "zebra\r");
  EXPECT_EQ(s.text(23), "Records found: 0                Records searched: 40   Records screened: 0");
  s.run(opened() + "S" "smithson\r" "S");
  EXPECT_EQ(s.text(23), "Records found: 1                Records searched: 40   Records screened: 1");
}

// SIGTERM while blocks are skipped is heard at the next block.
TEST_F(SearchScenario, ASignalStopsASearchThatSkipsBlocks) {
  std::vector<std::string> records;
  for (int n = 1; n <= 40; ++n) records.push_back("record " + std::to_string(n) + " alpha beta");
  add("A", records);
  s.run(opened("1") + "S" "zebra\r", [this](app::Application&) { s.platform().signal_when_keys_run_out(true); });
  EXPECT_EQ(s.text(23), "Records found: 0                Records searched: 0   Records screened: 0");
}

TEST_F(SearchScenario, BrowsingShowsEveryRecordAndNoCounts) {
  add("A", kThree);
  s.run(opened() + "S" "zebra" + F2 + "SS");
  EXPECT_EQ(s.text(0), "Browsing:  A.FYL                   Record:     3");
  s.run(opened() + "S" "zebra" + F2 + "SSS");
  EXPECT_EQ(s.text(23), "Type search key(s) and press <Enter>") << "no counts after browsing";
  EXPECT_EQ(s.text(4), "Global     zebra") << "the keys stay as typed";
}

TEST_F(SearchScenario, GotoThenSearchGoesOnAfterTheRecordGoneTo) {
  std::vector<std::string> records;
  for (int n = 1; n <= 100; ++n) records.push_back("card " + std::to_string(n));
  add("A", records);
  s.run(opened() + "S" + F2 + "G" + Backspace + "50\r");
  EXPECT_EQ(s.text(0), "Browsing:  A.FYL                   Record:    50");
  EXPECT_EQ(s.text(2), "card 50");
  s.run(opened() + "S" + F2 + "G" + Backspace + "50\r" "S");
  EXPECT_EQ(s.text(0), "Browsing:  A.FYL                   Record:    51");
  EXPECT_EQ(s.text(2), "card 51");
}

TEST_F(SearchScenario, ForwardAndBackwardStopAtTheEnds) {
  add("A", kThree);
  s.run(opened() + "S" + F2 + "B");
  EXPECT_EQ(s.text(0), "Browsing:  A.FYL                   Record:     1");
  EXPECT_EQ(s.text(2), "john smith");
  s.run(opened() + "S" + F2 + "FFF");
  EXPECT_EQ(s.text(0), "Browsing:  A.FYL                   Record:     3");
  EXPECT_EQ(s.text(2), "Anna SMITH");
  s.run(opened() + "S" + F2 + "FFB");
  EXPECT_EQ(s.text(2), "mary jones");
}

TEST_F(SearchScenario, EditFromTheResultsMenuWritesTheRecordAndItsSignatures) {
  add("A", kThree);
  s.run(opened("1") + "S" "jones\r" "E" "big " + F10);
  EXPECT_EQ(s.text(0), "Searching: A.FYL                   Record:     2");
  EXPECT_EQ(s.text(2), "big mary jones");
  const std::string fyl = s.dir().read("A.FYL");
  EXPECT_EQ(fyl.substr(256 + 256, 14), "big mary jones");
  std::array<std::uint8_t, 512> expected{};
  const std::string text = fyl.substr(256 + 256, 256);
  index::compute_signature(1, 2, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()),
                           std::span(expected));
  const std::string map = s.dir().read("A.MAP");
  ASSERT_EQ(map.size(), 1024u);
  for (int w = 0; w < 512; ++w)
    ASSERT_EQ(static_cast<std::uint8_t>(map[512 + w]) & index::column_mask(2) >> (w % 2 ? 8 : 0) & 0xFF,
              expected[static_cast<std::size_t>(w)])
        << "byte " << w;
  // The search goes on and finds the new text through the index next time.
  s.run(opened() + "S" "big\r");
  EXPECT_EQ(s.text(2), "big mary jones");
}

TEST_F(SearchScenario, EscInTheEditorWritesNothing) {
  add("A", kThree);
  const std::string before = s.dir().read("A.FYL");
  s.run(opened() + "S" "jones\r" "E" "big " + Esc + "A");
  EXPECT_EQ(s.dir().read("A.FYL"), before);
}

TEST_F(SearchScenario, WriteWithoutAnOutputFileIsRefused) {
  add("A", kThree);
  s.run(opened() + "S" "smith\r" "W");
  EXPECT_EQ(s.text(23), "Output file is unopened!  Press <Enter> to continue");
}

TEST_F(SearchScenario, WriteAppendsTheRecordToTheOutputFile) {
  add("A", kThree);
  add("B", {});
  s.run(opened() + "S1" + F4 + "F2" "Q" "jones\r" "W");
  EXPECT_EQ(s.text(0).substr(50, 18), "Output file: B.FYL");
  EXPECT_EQ(s.row(0).substr(78), "W ");
  const std::string b = s.dir().read("B.FYL");
  ASSERT_EQ(b.size(), 256u + 256u);
  EXPECT_EQ(b.substr(256, 11), std::string("mary jones\0", 11));
}

TEST_F(SearchScenario, TheOutputFileGetsTheSearchedFilesFieldSelectionAndTheScreenKeepsTheRecord) {
  CardForm form;
  form.field_names = {"Name", "City", "Phone"};
  add("A", {fields_of({"mary jones", "Paris", "555"})}, form);
  add("B", {});
  s.run(opened() + "FF1" "ba\r" + Esc + "S1" + F4 + "F2" "Q" "jones\r" "W");
  const std::string b = s.dir().read("B.FYL");
  ASSERT_EQ(b.size(), 256u + 256u);
  EXPECT_EQ(b.substr(256, 18), std::string("Paris\x12\rmary jones\x12\r\0", 18));
  std::string page;
  for (int r = 2; r <= 22; ++r) page += s.text(r) + "|";
  EXPECT_NE(page.find("555"), std::string::npos) << page;
}

// A VLR file without an index cannot take records: it is refused when chosen.
TEST_F(SearchScenario, AnOutputFileWithoutAnIndexIsRefusedWhenChosen) {
  add("A", kThree);
  CardForm vlr;
  vlr.vlr = true;
  add("V", {}, vlr);  // its index file is not there
  s.run(opened() + "S1" + F4 + "F2");
  EXPECT_EQ(s.text(23), "File has no index: it cannot be the output file!  Press <Enter> to continue");
  s.run(opened() + "S1" + F4 + "F2" "\r");
  EXPECT_EQ(s.text(6), "OUTPUT FILE:");
}

// On a full disk the failure is shown once and the output stops for the
// pass: the search goes on as always, and Esc at the failure stops it.
TEST_F(SearchScenario, AnOutputFileThatFailsIsReportedOnceAndTheSearchGoesOn) {
  add("A", kThree);
  add("B", {});
  const auto full_disk = [](app::Application& app) {
    auto plan = std::make_shared<console::FaultPlan>();
    (*plan)["B.FYL"].space_left = 0;
    app.file_system().inject_faults(plan);
  };
  const std::string search = opened() + "S1" + F4 + "F2" "OF" "MA" "Q" "smith\r";
  s.run(search, full_disk);
  EXPECT_EQ(s.text(23), "ERROR writing record: record not saved!");
  EXPECT_EQ(s.text(24), "No more records go to the output file.  <Enter> search on;  <Esc> stop search");
  s.run(search + "\r" + Esc, full_disk);
  EXPECT_EQ(s.text(23), "Records found: 2                Records searched: 3   Records screened: 0")
      << "one Enter for the whole pass, and Esc at the end of file A";
  EXPECT_EQ(s.dir().read("B.FYL").size(), 256u);
  s.run(search + Esc, full_disk);
  EXPECT_EQ(s.text(23), "End of search of file A.FYL") << "Esc stopped the search of A at its first record";
}

// The automatic mode commits the records it writes when the file's search
// ends: a commit that fails is shown once, as output that stops.
TEST_F(SearchScenario, AnOutputFileWhoseCommitFailsIsReportedOnceAtTheEndOfTheFile) {
  add("A", kThree);
  add("B", {});
  const auto failing_sync = [](app::Application& app) {
    auto plan = std::make_shared<console::FaultPlan>();
    (*plan)["B.FYL"].fail_sync = true;
    app.file_system().inject_faults(plan);
  };
  const std::string search = opened() + "S1" + F4 + "F2" "OF" "MA" "Q" "smith\r";
  const std::string empty = s.dir().read("B.FYL");
  s.run(search, failing_sync);
  EXPECT_EQ(s.text(23), "ERROR writing record to disk: it may not be saved!");
  EXPECT_EQ(s.text(24), "No more records go to the output file.  <Enter> search on;  <Esc> stop search");
  const std::string b = s.dir().read("B.FYL");
  ASSERT_EQ(b.size(), 256u + 2 * 256u) << "both records were written before the commit";
  EXPECT_EQ(b.substr(256 + 256, 11), std::string("Anna SMITH\0", 11));
  s.dir().write("B.FYL", empty);
  s.run(search + "\r", failing_sync);
  EXPECT_EQ(s.text(23), "End of search of file A.FYL");
  s.dir().write("B.FYL", empty);
  s.run(search + "\r" "\r", failing_sync);
  EXPECT_EQ(s.text(23), "Records found: 4                Records searched: 5   Records screened: 0")
      << "B's search writes nothing more and asks nothing";
  EXPECT_EQ(s.dir().read("B.FYL"), b);
}

TEST_F(SearchScenario, AnOutputFileThatIsTheSearchedFileGetsRecordsTheSearchDoesNotVisit) {
  add("A", kThree);
  s.run(opened() + "S" + F4 + "F1" "OF" "MA" "Q" "smith\r");
  EXPECT_EQ(s.text(23), "Records found: 2                Records searched: 3   Records screened: 0");
  const std::string a = s.dir().read("A.FYL");
  ASSERT_EQ(a.size(), 256u + 5 * 256u);
  EXPECT_EQ(a.substr(256 + 3 * 256, 11), std::string("john smith\0", 11));
  EXPECT_EQ(a.substr(256 + 4 * 256, 11), std::string("Anna SMITH\0", 11));
}

TEST_F(SearchScenario, AFileReadInFileOrderIsReadToItsEndAsItWas) {
  s.dir().write("notes.txt", "john smith\nmary jones\nanna smith\n");
  s.run(kPastTitle + "FO" "notes.txt\r" "1" "2" + Esc + Esc + "S" + F4 + "F1" "OF" "MA" "Q" "smith\r");
  EXPECT_EQ(s.text(23), "Records found: 2                Records searched: 3   Records screened: 0");
  EXPECT_EQ(s.dir().read("notes.txt"), "john smith\nmary jones\nanna smith\njohn smith\nanna smith\n");
}

// The last record has no line end after it: it is read as it was, not with
// the first record appended after it.
TEST_F(SearchScenario, TheLastRecordOfItsOwnOutputFileIsReadAsItWas) {
  s.dir().write("notes.txt", "john smith\nmary jones\nanna");
  s.run(kPastTitle + "FO" "notes.txt\r" "1" "2" + Esc + Esc + "S" + F4 + "F1" "OF" "MA" "Q" "smith\r");
  EXPECT_EQ(s.text(23), "Records found: 1                Records searched: 3   Records screened: 0");
  EXPECT_EQ(s.dir().read("notes.txt"), "john smith\nmary jones\nanna\njohn smith\n")
      << "the last record is ended before one is appended";
}

TEST_F(SearchScenario, AutomaticTopLineDisplayScrollsTheList) {
  std::vector<std::string> records;
  for (int n = 1; n <= 30; ++n) records.push_back("smith number " + std::to_string(n) + "\rsecond line");
  add("A", records);
  s.run(opened() + "S" + F4 + "DT" "MA" "Q" "smith\r");
  EXPECT_EQ(s.text(22), "   30 smith number 30");
  EXPECT_EQ(s.text(21), "   29 smith number 29");
  EXPECT_EQ(s.text(2), "   10 smith number 10");
  EXPECT_EQ(s.text(23), "Records found: 30               Records searched: 30   Records screened: 0");
}

// An automatic search draws its list and record number only now and then;
// where it stops (here at the prompt before the next file) rows 0-22 hold
// the cells that drawing each found record at once leaves, as a manual
// search continued at each record does. Some first lines ring or back up.
TEST_F(SearchScenario, AnAutomaticTopLineSearchEndsOnTheScreenEachRecordDrawnLeaves) {
  std::vector<std::string> records;
  for (int n = 1; n <= 70; ++n) {
    std::string text = n % 3 == 0 ? "other " : "smith ";
    text += n % 11 == 0 ? "rings\x07 and backs\b up" : "number " + std::to_string(n * 37);
    records.push_back(text + "\rsecond line");
  }
  add("A", records);
  add("B", kThree);
  const std::string topline = F4 + "DT" "Q";
  s.run(opened() + "S1" + topline + F4 + "MA" "Q" "smith\r");
  ASSERT_EQ(s.text(23), "End of search of file A.FYL");
  const console::ScreenBuffer automatic_screen = s.screen();
  const int automatic_bells = s.platform().bells();

  std::string keys = opened() + "S1" + topline + "smith\r";
  for (int n = 1; n <= 70; ++n)
    if (n % 3 != 0) keys += "S";
  s.run(keys);
  ASSERT_EQ(s.text(23), "End of search of file A.FYL");
  expect_screen_of(automatic_screen, automatic_bells);
}

// The same of a large indexed file, whose records the search takes from
// helpers reading and matching ahead of it where most records are found (and
// stops taking where few are, and takes again): a place the index holds
// damaged in the middle of a run is passed by, and the rows, bells and
// counts are those of drawing each record found at once.
TEST_F(SearchScenario, AnAutomaticTopLineSearchOfALargeFileEndsOnTheScreenEachRecordDrawnLeaves) {
  constexpr int kRecords = 12000;
  constexpr int kDamaged = 3000;
  CardForm form;
  form.vlr = true;
  form.size = 16;
  std::vector<std::string> records;
  int found = 0;
  for (int n = 1; n <= kRecords; ++n) {
    const bool few = n > 4500 && n <= 8500;
    const bool smith = few ? n % 101 == 0 : n % 3 != 0;
    std::string text = smith ? "smith " : "other ";
    text += n % 997 == 0 ? "rings\x07 and backs\b up" : "number " + std::to_string(n * 37);
    records.push_back(text + "\rsecond line");
    if (smith && n != kDamaged) ++found;
  }
  add("A", records, form);
  add("B", kThree);
  s.run(opened("1"));
  // Record 3000's offset, in its block (16 records a block at density 1).
  std::string index = s.dir().read("A.MAP");
  const std::size_t place = static_cast<std::size_t>(kDamaged / 16 + 1) * 608 + 4 * (kDamaged % 16);
  ASSERT_LT(place + 4, index.size());
  index.replace(place, 4, "\xfb\xff\xff\xff");
  s.dir().write("A.MAP", index);

  const std::string topline = F4 + "DT" "Q";
  s.run(opened() + "S1" + topline + F4 + "MA" "Q" "smith\r");
  ASSERT_EQ(s.text(23), "End of search of file A.FYL");
  const console::ScreenBuffer automatic_screen = s.screen();
  const int automatic_bells = s.platform().bells();
  s.run(opened() + "S1" + topline + F4 + "MA" "Q" "smith\r" + Esc);
  EXPECT_EQ(s.text(23).substr(0, 30), "Records found: " + std::to_string(found) + std::string(15 - std::to_string(found).size(), ' '));

  s.run(opened() + "S1" + topline + "smith\r" + std::string(static_cast<std::size_t>(found), 'S'));
  ASSERT_EQ(s.text(23), "End of search of file A.FYL");
  expect_screen_of(automatic_screen, automatic_bells);
}

TEST_F(SearchScenario, NoFileOpenIsReported) {
  s.run(kPastTitle + "S");
  EXPECT_EQ(s.text(23), "No Fylo file opened!");
}

}  // namespace
}  // namespace fylo::testing
