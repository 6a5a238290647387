// Files > Records and Files > Fields driven by keys: copies, moves and
// erasures within a file and between files, sorted or not, with the bytes
// of both files and their signature strings checked afterwards.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>

#include "console/file_faults.h"
#include "support/file_size_limit.h"
#include "transfer/record_io.h"
#include "transfer_scenario.h"

namespace fylo::testing {
namespace {

using namespace fylo::console::keys;

// Record size of the files that add() writes when a case names no size of its own. The disk-limit
// cases derive their byte counts from it.
constexpr int kSize = 128;
// The fault cases need two of these batches to fit in the 1100 records of many_records(), so that
// one batch can succeed and the next one fail.
constexpr std::size_t kBatch = transfer::kBatchRecords;
// Each text begins with a different word, so a record found out of place shows where it came from.
// Record n is kTen[n - 1].
const std::vector<std::string> kTen = {"apple one",  "banana two",  "cherry three", "damson four", "elder five",
                                       "fig six",    "grape seven", "hazel eight",  "iris nine",   "juniper ten"};

// More records than two batches of stores hold, so that a command crosses
// the commits between its batches.
std::vector<std::string> many_records() {
  std::vector<std::string> records;
  for (int n = 1; n <= 1100; ++n) records.push_back("record " + std::to_string(n));
  return records;
}

// Record numbers count from 1 and both ends belong to the range. The records are emptied, not
// removed, so the count and the numbers of later records stay the same. With from past to, nothing
// changes.
std::vector<std::string> erased(std::vector<std::string> source, int from, int to) {
  for (int r = from; r <= to; ++r) source[static_cast<std::size_t>(r - 1)].clear();
  return source;
}

// The records of source after a move (or copy) of from-to to start, made
// one record at a time.
std::vector<std::string> moved(std::vector<std::string> source, int from, int to, int start, bool move) {
  // Copies read from this snapshot, so where the ranges overlap, a record already overwritten in
  // source cannot be copied a second time.
  const std::vector<std::string> before = source;
  // Number of the last record written: 1-10 to 5 ends at 5 + 10 - 1 = 14, so ten records grow to
  // fourteen. A destination inside the file leaves the size alone.
  const std::size_t end = static_cast<std::size_t>(start + to - from);
  if (source.size() < end) source.resize(end);
  // The sources are emptied before the copies go in, so a record in both ranges ends up with its
  // copy. Moving 1-5 to 3 leaves only records 1 and 2 empty.
  if (move) source = erased(source, from, to);
  for (int r = from; r <= to; ++r)
    source[static_cast<std::size_t>(start + r - from - 1)] = before[static_cast<std::size_t>(r - 1)];
  return source;
}

// Holds one scenario directory that outlives the single runs, so a case can prepare files in one
// run, act in the next and read the bytes afterwards. Files must be added before opened() is
// called. Their order in names is the number the prompts expect, counted from 1, and names and
// forms must stay in step.
class TransferScenario : public ::testing::Test {
 protected:
  void add(const std::string& name, const std::vector<std::string>& records, CardForm form = {}) {
    // A size of 512, the form's default, is taken to mean that no size was asked for and becomes
    // kSize. A case that really needs 512-byte records has to write its file without add().
    if (form.size == 512) form.size = kSize;
    s.dir().write(name + ".FYL", card_file(name, form, records));
    forms.push_back(form);
    names.push_back(name);
  }
  // Opens the files and indexes each at its density; leaves the Files menu.
  std::string opened() const {
    // For two files A and B of density 1 the keys after the title are FO, both names each with
    // Enter, Esc, then I11 and I21, and a last Esc. Commands that follow therefore start from the
    // main menu.
    std::string k = kPastTitle + "FO";
    for (const std::string& n : names) k += n + "\r";
    k += Esc;
    // The index command is given a file number only when several files are open. With a single
    // file that digit would be taken as the density.
    for (std::size_t f = 0; f < names.size(); ++f)
      k += "I" + (names.size() > 1 ? std::to_string(f + 1) : "") + std::to_string(forms[f].density);
    return k + Esc;
  }
  // Reads the file from the disk, not from the program's state, so it shows what the last run
  // really left there. f counts from 1.
  std::vector<std::string> records(int f) const {
    const std::size_t i = static_cast<std::size_t>(f - 1);
    const std::string source = s.dir().read(names[i] + ".FYL");
    if (!forms[i].vlr) return fixed_texts(source, static_cast<std::size_t>(forms[i].size));
    // The records of a VLR file can only be located through its index, so the MAP file must exist.
    // The shift turns the density into signature strings per record: density 1 gives 1, density 2
    // gives 2, density 5 gives 16.
    return vlr_texts(source, s.dir().read(names[i] + ".MAP"), 1 << (forms[i].density - 1));
  }
  // The index of file f holds the signature strings of its records.
  void expect_indexed(int f) const {
    const std::size_t i = static_cast<std::size_t>(f - 1);
    // The expected strings are built from the records now on the disk, so this proves that index
    // and data agree, not that the data is right. Cases compare the records separately.
    expect_signatures_of(s.dir().read(names[i] + ".MAP"), records(f), 1 << (forms[i].density - 1), !forms[i].vlr,
                         names[i]);
  }
  // Like erased(), but for numbers that need not be neighbours.
  std::vector<std::string> with_empty(std::vector<std::string> r, std::initializer_list<int> numbers) const {
    for (int n : numbers) r[static_cast<std::size_t>(n - 1)].clear();
    return r;
  }
  // Runs the keys from the main menu with the files open (indexed by an
  // earlier run) and the plan's faults.
  void run_with_faults(const std::string& keys, std::shared_ptr<console::FaultPlan> plan) {
    // No index keys are sent here, so a run of opened() must have left the MAP files in place. The
    // first Esc ends the file names and the second leaves the Files menu, so keys begin at the
    // main menu.
    std::string k = kPastTitle + "FO";
    for (const std::string& n : names) k += n + "\r";
    s.run(k + Esc + Esc + keys, [&plan](app::Application& app) { app.file_system().inject_faults(plan); });
  }

  Scenario s;
  std::vector<std::string> names;
  std::vector<CardForm> forms;
};

// ---- Within one file ----

TEST_F(TransferScenario, WithOneFileOpenTheWithinFileMenuComesAtOnceAndAgainUntilEsc) {
  add("A", kTen);
  s.run(opened() + "FR");
  EXPECT_EQ(s.text(23), "Within file A.FYL      Copy  Move  Erase");
  EXPECT_EQ(s.text(24), "Copy a group of records (source records are not changed)");
  // One record is a range whose From and To are the same. The file stays changed for the run
  // below, which looks only at the menu.
  s.run(opened() + "FR" "E" "3\r" "3\r");
  EXPECT_EQ(s.text(23), "Within file A.FYL      Copy  Move  Erase") << "the menu again after an erasure";
  s.run(opened() + "FR" + Esc);
  EXPECT_EQ(s.text(24), "Open file") << "Esc ends the command: the Files menu";
}

TEST_F(TransferScenario, ErasingEmptiesTheRecordsInPlaceAndTheirSignatures) {
  add("A", kTen);
  // The search names three erased records and one that was kept. Only apple may be found, which
  // shows that the emptied records no longer answer to their old words.
  s.run(opened() + "FR" "E" "3\r" "5\r" + Esc + Esc + "S" + F4 + "MA" "Q" "cherry|damson|elder|apple\r");
  EXPECT_EQ(records(1), with_empty(kTen, {3, 4, 5}));
  expect_indexed(1);
  EXPECT_EQ(s.text(23).substr(0, 16), "Records found: 1");
}

TEST_F(TransferScenario, CopyingPastTheLastRecordAppends) {
  add("A", kTen);
  // Enter alone at the destination takes the number after the last record, here 11, so the copies
  // become records 11 to 13.
  s.run(opened() + "FR" "C" "1\r" "3\r" "\r" + Esc + Esc);
  std::vector<std::string> expected = kTen;
  expected.insert(expected.end(), kTen.begin(), kTen.begin() + 3);
  EXPECT_EQ(records(1), expected);
  expect_indexed(1);
}

TEST_F(TransferScenario, OverlappingMovesTakeEveryRecordAsItWasBefore) {
  struct {
    const char* what;
    std::string keys;
    std::vector<std::string> expected;
  } cases[] = {
      {"1-5 to 3", "M" "1\r" "5\r" "3\r",
       {"", "", kTen[0], kTen[1], kTen[2], kTen[3], kTen[4], kTen[7], kTen[8], kTen[9]}},
      {"3-7 to 1", "M" "3\r" "7\r" "1\r",
       {kTen[2], kTen[3], kTen[4], kTen[5], kTen[6], "", "", kTen[7], kTen[8], kTen[9]}},
      {"copy 1-5 to 3", "C" "1\r" "5\r" "3\r",
       {kTen[0], kTen[1], kTen[0], kTen[1], kTen[2], kTen[3], kTen[4], kTen[7], kTen[8], kTen[9]}},
      {"copy 1-10 to 5, past the end", "C" "1\r" "10\r" "5\r", moved(kTen, 1, 10, 5, false)},
      {"onto itself", "M" "2\r" "4\r" "2\r", kTen},
      {"From after To", "M" "6\r" "2\r" "1\r", kTen},
  };
  // A backwards copy past the end writes its first copies beyond the last
  // record, where a VLR block has free positions before them.
  const CardForm forms[] = {{}, {true, 32, {}, 1}, {true, 32, {}, 5}};
  // Every form goes through all the moves, since fixed files find a record by its size and VLR
  // files through the index.
  for (const CardForm& form : forms) {
    SCOPED_TRACE(std::string(form.vlr ? "VLR, density " + std::to_string(form.density) : "fixed"));
    // The file is called A each time. Without clearing both lists it would be opened twice and
    // checked against the form of the first round.
    names.clear();
    this->forms.clear();
    add("A", kTen, form);
    const std::string ten = s.dir().read("A.FYL");
    for (const auto& c : cases) {
      s.dir().write("A.FYL", ten);
      // The index left by the previous case describes moved records. It is removed along with
      // restoring the data, and opened() builds a new one.
      std::filesystem::remove(s.dir() / "A.MAP");
      s.run(opened() + "FR" + c.keys + Esc + Esc + Esc);
      EXPECT_EQ(records(1), c.expected) << c.what;
      expect_indexed(1);
    }
  }
}

// The copies of a batch read their sources before the batch empties any,
// and no batch empties a record that a copy writes.
TEST_F(TransferScenario, OverlappingMovesAcrossBatchesTakeEveryRecordAsItWasBefore) {
  // Moving 1-1000 to 101 must leave 1-100 empty and the count at 1100, while copying 1-1000 to 600
  // ends at 1599. Moves towards both higher and lower numbers are here because a wrong batch order
  // would spoil only one of them.
  struct {
    const char* what;
    std::string keys;
    std::vector<std::string> expected;
  } cases[] = {
      {"move 1-1000 to 101", "M" "1\r" "1000\r" "101\r", moved(many_records(), 1, 1000, 101, true)},
      {"move 101-1100 to 1", "M" "101\r" "1100\r" "1\r", moved(many_records(), 101, 1100, 1, true)},
      {"copy 1-1000 to 600", "C" "1\r" "1000\r" "600\r", moved(many_records(), 1, 1000, 600, false)},
      {"move 2-1099 to 1101", "M" "2\r" "1099\r" "1101\r", moved(many_records(), 2, 1099, 1101, true)},
      {"erase 2-1099", "E" "2\r" "1099\r", erased(many_records(), 2, 1099)},
  };
  add("A", many_records());
  const std::string all = s.dir().read("A.FYL");
  // The 1100 records are indexed once. Each case then puts back data and index as a pair, because
  // an index from another case would not match the restored records.
  s.run(opened());
  const std::string map = s.dir().read("A.MAP");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    s.dir().write("A.FYL", all);
    s.dir().write("A.MAP", map);
    s.run(kPastTitle + "FO" "A\r" + Esc + Esc + "FR" + c.keys + Esc + Esc + Esc);
    EXPECT_EQ(records(1), c.expected) << c.what;
    expect_indexed(1);
  }
}

TEST_F(TransferScenario, TheRangePromptRefusesNumbersPastTheCountAndEscStepsBack) {
  add("A", kTen);
  s.run(opened() + "FR" "C" "11\r");
  EXPECT_EQ(s.text(24), "Record beyond end of file!  Press <Enter> to continue");
  // A destination may be one past the last record, which appends. With ten records 11 is the
  // highest number accepted and 12 is refused.
  s.run(opened() + "FR" "C" "1\r" "2\r" "12\r");
  EXPECT_EQ(s.text(24), "Record beyond end of file!  Press <Enter> to continue") << "the destination is at most 11";
  s.run(opened() + "FR" "C" "1\r" "2\r" + Esc);
  EXPECT_EQ(s.text(23), "Within file A.FYL Copy records: 1") << "Esc at the destination asks the range again";
  s.run(opened() + "FR" "C" "1\r" + Esc);
  EXPECT_EQ(s.text(23), "Within file A.FYL Copy records: 1") << "Esc at To asks From again";
  s.run(opened() + "FR" "M" + Esc);
  EXPECT_EQ(s.text(23), "Within file A.FYL      Copy  Move  Erase");
  // Each run above stopped at a prompt or a refusal before its range was complete, so no record
  // may have changed.
  EXPECT_EQ(records(1), kTen);
}

TEST_F(TransferScenario, AVlrFileWithoutIndexIsRefusedForItsRecordsCannotBeFoundByNumber) {
  add("A", kTen, CardForm{true, 32, {}, 1});
  // No index keys are sent, so A has no MAP file. The refusal comes as soon as the command is
  // chosen, since a single open file needs no file numbers.
  s.run(kPastTitle + "FO" "A\r" + Esc + "R");
  EXPECT_EQ(s.text(23), "You must reindex this file before copying, moving or erasing!");
  add("B", {});
  // Only file 2 is indexed this time. A source without an index is enough for the refusal, which
  // now comes after Copy is chosen.
  s.run(kPastTitle + "FO" "A\r" "B\r" + Esc + "I2" "1" "R" "12" "C");
  EXPECT_EQ(s.text(23), "You must reindex this file before copying, moving or erasing!");
}

// ---- Between files ----

TEST_F(TransferScenario, TheFilesAreAskedForAndBetweenTwoFilesOnlyCopyAndMoveAreOffered) {
  add("A", kTen);
  add("B", {});
  s.run(opened() + "FR");
  EXPECT_EQ(s.text(23), "Move/Copy/Erase");
  EXPECT_EQ(s.text(24), "Enter number of source file: 1");
  s.run(opened() + "FR" "1");
  EXPECT_EQ(s.text(23), "Move/Copy/Erase     Source file: A.FYL");
  EXPECT_EQ(s.text(24), "Enter number of destination file: 1");
  // The file numbers are single digits taken without Enter: 12 means from file 1 to file 2, and 11
  // means within file 1, the one choice that also offers Erase.
  s.run(opened() + "FR" "12");
  EXPECT_EQ(s.text(23), "From A.FYL  to B.FYL     Copy  Move");
  s.run(opened() + "FR" "11");
  EXPECT_EQ(s.text(23), "Within file A.FYL      Copy  Move  Erase");
  s.run(opened() + "FR" "1" + Esc);
  EXPECT_EQ(s.text(24), "Enter number of source file: 1") << "Esc at the destination asks the source again";
  s.run(opened() + "FR" "12" + Esc);
  EXPECT_EQ(s.text(24), "Enter number of source file: 1") << "Esc at the menu asks the files again";
  s.run(opened() + "FR" "12" "C" "1\r" "2\r" + Esc);
  EXPECT_EQ(s.text(23), "From A.FYL Copy: 1") << "Esc at the destination asks the range again";
  s.run(opened() + "FR" "12" "C" "1\r" "2\r" "\r" + Esc);
  EXPECT_EQ(s.text(23), "From A.FYL Copy: 1") << "Esc at the sort question starts the copy again";
  // The runs above all leave before the sort question is answered, and until then nothing is
  // written to the destination.
  EXPECT_EQ(records(2), std::vector<std::string>{});
}

TEST_F(TransferScenario, MovingBetweenFilesEmptiesTheSourceRecordsAndIndexesBoth) {
  add("A", kTen);
  add("B", {"zebra"});
  // Enter alone appends after zebra, and n declines the sort, so the copies keep the order of the
  // source.
  s.run(opened() + "FR" "12" "M" "2\r" "4\r" "\r" "n" + Esc + Esc + Esc);
  EXPECT_EQ(records(1), with_empty(kTen, {2, 3, 4}));
  EXPECT_EQ(records(2), (std::vector<std::string>{"zebra", kTen[1], kTen[2], kTen[3]}));
  expect_indexed(1);
  expect_indexed(2);
}

TEST_F(TransferScenario, EmptyRecordsAreNotCopiedAndTheDestinationNumbersStayConsecutive) {
  add("A", with_empty(kTen, {2, 4}));
  add("B", {"one", "two", "three"});
  // Of records 1 to 5 only 1, 3 and 5 hold text. They go to 2, 3 and 4, overwriting two and three,
  // and leave no gap where an empty record was skipped.
  s.run(opened() + "FR" "12" "C" "1\r" "5\r" "2\r" "n" + Esc + Esc + Esc);
  EXPECT_EQ(records(2), (std::vector<std::string>{"one", kTen[0], kTen[2], kTen[4]}));
  expect_indexed(2);
}

TEST_F(TransferScenario, ASortedCopyWithoutFieldsOrdersByTheFirstTwentyCharactersWithoutRegardToCase) {
  // The literal is split before echo because the e would otherwise be read as another digit of the
  // hex escape. The three leading bytes must not count as part of the sort key, or this record
  // would come first instead of last.
  add("A", {"delta", "Bravo", "alpha", "CHARLIE", "\x05\x01\x40" "echo", "bravo"});
  add("B", {});
  // Enter alone at From, To and the destination takes the whole source and appends it.
  s.run(opened() + "FR" "12" "C" "\r" "\r" "\r" "y" + Esc + Esc + Esc);
  EXPECT_EQ(records(2), (std::vector<std::string>{"alpha", "Bravo", "bravo", "CHARLIE", "delta", "\x05\x01\x40" "echo"}))
      << "the equal keys in the order the sort gives";
  expect_indexed(2);
}

TEST_F(TransferScenario, ASortedCopyOnTwoFieldsKeepsTheSourcesFieldSelection) {
  CardForm form;
  form.field_names = {"Name", "First", "City"};
  add("A", {fields_of({"Smith", "Bob", "Rome"}), fields_of({"Jones", "Ann", "Oslo"}), fields_of({"Smith", "Anne", "Paris"}),
            fields_of({"Adams", "Zed", "Rome"})},
      form);
  add("B", {}, form);
  // Fields are chosen in the order c, b, a, and then sorted by a and b. The sort letters keep
  // naming the fields of the file, not the places in that selection: a is still Name, so Adams
  // comes first although each copy begins with the City.
  s.run(opened() + "FF1" "cba\r" "R" "12" "C" "\r" "\r" "\r" "y" "a" "b" + Esc + Esc + Esc);
  // Builds the record as the copy should store it, each field closed by its end mark, with City
  // first and Name last.
  const auto selected = [](const std::string& c, const std::string& b, const std::string& a) {
    return c + "\x12\r" + b + "\x12\r" + a + "\x12\r";
  };
  EXPECT_EQ(records(2), (std::vector<std::string>{selected("Rome", "Zed", "Adams"), selected("Oslo", "Ann", "Jones"),
                                                  selected("Paris", "Anne", "Smith"), selected("Rome", "Bob", "Smith")}));
  expect_indexed(2);
  EXPECT_EQ(records(1)[0], fields_of({"Smith", "Bob", "Rome"})) << "the source keeps its records";
}

TEST_F(TransferScenario, TheSameSortLetterTwiceSortsOnThatFieldAlone) {
  CardForm form;
  form.field_names = {"Name", "City"};
  add("A", {fields_of({"b", "2"}), fields_of({"a", "9"}), fields_of({"b", "1"}), fields_of({"a", "8"})}, form);
  add("B", {}, form);
  // If City had any say, 8 would come before 9 and 1 before 2. The expected order keeps them as
  // they stood in the source.
  s.run(opened() + "FR" "12" "C" "\r" "\r" "\r" "y" "a" "a" + Esc + Esc + Esc);
  // The halving-gap sort leaves the equal names as it finds them here.
  EXPECT_EQ(records(2), (std::vector<std::string>{fields_of({"a", "9"}), fields_of({"a", "8"}), fields_of({"b", "2"}),
                                                  fields_of({"b", "1"})}));
}

TEST_F(TransferScenario, ASortedCopyUnloadsTheIndexHeldInMemoryWhoseBufferItUses) {
  // Enough records that the sort table covers the first index blocks held in memory.
  std::vector<std::string> many;
  // Each of the ten texts occurs 30 times, so the search for cherry or juniper below must find 30
  // + 30 = 60.
  for (int n = 0; n < 300; ++n) many.push_back(kTen[static_cast<std::size_t>(n % 10)]);
  add("A", many);
  add("B", {});
  // FM loads the index into memory before the sorted copy takes over that buffer. Searching file 1
  // afterwards would give a wrong count if the blocks in memory were still used.
  s.run(opened() + "FM" "R" "12" "C" "\r" "\r" "\r" "y" + Esc + Esc + Esc + "S1" + F4 + "MA" "Q" "cherry|juniper\r" + Esc);
  EXPECT_EQ(s.text(23).substr(0, 17), "Records found: 60") << "file 1's blocks are read from its index file again";
}

TEST_F(TransferScenario, MoreThanFourThousandRecordsAreNotSorted) {
  // One record more than can be sorted.
  add("A", std::vector<std::string>(4001, "x"));
  add("B", {});
  s.run(opened() + "FR" "12" "C" "\r" "\r" "\r" "y");
  EXPECT_EQ(s.text(24), "You can sort up to 4000 records.  Press <Enter> to continue");
  // Enter after the message returns to the sort question, so the copy can still go on unsorted.
  s.run(opened() + "FR" "12" "C" "\r" "\r" "\r" "y" "\r");
  EXPECT_EQ(s.text(24), "Sort records? (Y/N)");
}

TEST_F(TransferScenario, AForeignSourceIsAppendedWholeAndCannotBeMoved) {
  add("B", {"first"});
  s.dir().write("NOTES.TXT", "one line\r\nsecond note\r\nthird\r\n");
  const std::string open = kPastTitle + "FO" "B\r" "notes.txt\r" "1" "2" + Esc + "I1" "1" + Esc;
  s.run(open + "FR" "21" "M");
  EXPECT_EQ(s.text(23), "You can only copy (NOT MOVE) records from a non-Fylo file!");
  // No range is asked for a foreign source: the copy starts at once and takes every line. The line
  // ends are not stored in the records.
  s.run(open + "FR" "21" "C" + Esc + Esc);
  names = {"B"};
  forms = {CardForm{false, kSize, {}, 1}};
  EXPECT_EQ(records(1), (std::vector<std::string>{"first", "one line", "second note", "third"}));
  expect_indexed(1);
  EXPECT_EQ(s.dir().read("NOTES.TXT"), "one line\r\nsecond note\r\nthird\r\n");
  s.run(open + "FR" "22");
  EXPECT_EQ(s.text(23), "You cannot Copy, Move or Erase records within a non-Fylo file!");
}

TEST_F(TransferScenario, AForeignDestinationGetsTheRecordsAppendedWithoutADestinationNumber) {
  add("A", kTen);
  s.dir().write("OUT.TXT", "old\n");
  const std::string open = kPastTitle + "FO" "A\r" "out.txt\r" "1" "2" + Esc + "I1" "1" + Esc;
  s.run(open + "FR" "12" "C" "2\r" "3\r");
  EXPECT_EQ(s.text(23).substr(0, 29), "From A.FYL Copy: 2 to 3 To OU") << s.text(23);
  EXPECT_EQ(s.text(24), "Sort records? (Y/N)") << "no destination number is asked";
  s.run(open + "FR" "12" "C" "2\r" "3\r" "n");
  // The records are written as plain lines without padding to a record size, after the text that
  // was already there.
  EXPECT_EQ(s.dir().read("OUT.TXT"), "old\nbanana two\ncherry three\n");
  EXPECT_EQ(s.text(24), "Enter number of source file: 1") << "one range, then the files again";
}

TEST_F(TransferScenario, ARecordLongerThanTheDestinationsRecordSizeIsCutToIt) {
  add("A", {std::string(400, 'w') + " tail"}, CardForm{false, 1024, {}, 1});
  add("B", {"b"}, CardForm{false, 64, {}, 1});
  s.run(opened() + "FR" "12" "C" "\r" "\r" "\r" "n" + Esc + Esc + Esc);
  const std::string b = s.dir().read("B.FYL");
  // A header of 256 bytes and two records of 64. The long record took exactly one place and did
  // not run on into a third.
  ASSERT_EQ(b.size(), 256u + 2 * 64u);
  EXPECT_EQ(b.substr(256 + 64), std::string(64, 'w'));
}

TEST_F(TransferScenario, AFullDiskStopsAMoveWithAMessageAndEmptiesNoSourceRecordWhoseCopyFailed) {
  add("A", kTen);
  // With seven records B.FYL is 256 + 7 * 128 = 1152 bytes long. The limit below is 1408, so two
  // copies fit and the third fails.
  add("B", {"b1", "b2", "b3", "b4", "b5", "b6", "b7"});
  // Both indexes are built before the limit applies, so that only the move itself can meet it.
  s.run(opened());
  {
    // B.FYL may grow by two records; the index files are smaller than that.
    FileSizeLimit limit(256 + 9 * kSize);
    s.run(kPastTitle + "FO" "A\r" "B\r" + Esc + Esc + "FR" "12" "M" "1\r" "6\r" "\r" "n");
  }
  EXPECT_EQ(s.text(23), "ERROR writing record: record not saved!  Press <Enter> to continue");
  std::vector<std::string> b = {"b1", "b2", "b3", "b4", "b5", "b6", "b7", kTen[0], kTen[1]};
  EXPECT_EQ(records(2), b);
  // The two records whose copies were stored are emptied, although the command as a whole failed.
  // Each text is then in exactly one of the files.
  EXPECT_EQ(records(1), with_empty(kTen, {1, 2})) << "records 3 on are kept";
  expect_indexed(1);
  expect_indexed(2);
}

TEST_F(TransferScenario, ACopyWhoseSignaturesCannotBeStoredStopsTheMoveBeforeItsSourceIsEmptied) {
  add("A", kTen);
  std::vector<std::string> fifteen;
  for (int n = 1; n <= 15; ++n) fifteen.push_back("b" + std::to_string(n));
  // Record 16 would end at 256 + 16 * 32 = 768 bytes, well below the limit of 1100, so it is the
  // index and not the data that fails.
  add("B", fifteen, CardForm{false, 32, {}, 1});
  s.run(opened());
  {
    // Record 16 of B fits in B.FYL, but its index block would pass the limit.
    FileSizeLimit limit(1100);
    s.run(kPastTitle + "FO" "A\r" "B\r" + Esc + Esc + "FR" "12" "M" "1\r" "3\r" "\r" "n");
  }
  EXPECT_NE(s.text(23).find("ERROR"), std::string::npos) << s.text(23);
  // Not even record 1 is emptied: a copy counts as made only when its signatures are stored as
  // well as its text.
  EXPECT_EQ(records(1), kTen);
  expect_indexed(1);
}

// A move empties a batch's sources only once the batch's copies are on the
// disk: a commit that fails stops the move with the sources of its batch as
// they were, those of the batches before moved.
TEST_F(TransferScenario, ACommitThatFailsInTheMiddleOfAMoveKeepsTheSourcesOfItsBatch) {
  struct {
    const char* what;
    std::string keys;
    const char* failing;
    // Between files B.FYL is committed once per batch, so one success lets the first batch
    // through. Within a file A.FYL is committed twice per batch, for the copies and then for the
    // emptied sources, so the third commit is the one for the copies of the second batch.
    int syncs_left;  // the commits of the failing file that succeed
    int destination;
  } cases[] = {
      {"between files", "12" "M" "1\r" "1100\r" "\r" "n", "B.FYL", 1, 2},
      {"within a file", "11" "M" "1\r" "1100\r" "1101\r", "A.FYL", 2, 1},
  };
  add("A", many_records());
  add("B", {});
  s.run(opened());
  const std::vector<std::string> files = {s.dir().read("A.FYL"), s.dir().read("A.MAP"), s.dir().read("B.FYL"),
                                          s.dir().read("B.MAP")};
  for (const auto& c : cases) {
    // The case before has changed the files, so all four are put back, each index with the data it
    // belongs to.
    s.dir().write("A.FYL", files[0]);
    s.dir().write("A.MAP", files[1]);
    s.dir().write("B.FYL", files[2]);
    s.dir().write("B.MAP", files[3]);
    auto plan = std::make_shared<console::FaultPlan>();
    (*plan)[c.failing].syncs_left = c.syncs_left;
    run_with_faults("FR" + c.keys, plan);
    EXPECT_EQ(s.text(23), "ERROR writing record to disk: it may not be saved!  Press <Enter> to continue") << c.what;
    const std::vector<std::string> a = erased(many_records(), 1, static_cast<int>(kBatch));
    const std::vector<std::string> source = records(1);
    // Within a file the copies lie past record 1100, so the file has grown. Only the first 1100
    // records are compared as sources, and this check keeps the iterators below within the vector.
    ASSERT_GE(source.size(), a.size()) << c.what;
    EXPECT_EQ(std::vector<std::string>(source.begin(), source.begin() + 1100), a)
        << c.what << ": the first batch moved, the second kept";
    const std::vector<std::string> copies = records(c.destination);
    // Within the file the copies start at record 1101, which is index 1100. In B they start at the
    // beginning.
    const std::size_t at = c.destination == 1 ? 1100 : 0;
    // Only a minimum is required, because copies of the second batch may have been written before
    // its commit failed.
    ASSERT_GE(copies.size(), at + kBatch) << c.what;
    const std::vector<std::string> all = many_records();
    EXPECT_EQ(std::vector<std::string>(copies.begin() + static_cast<std::ptrdiff_t>(at),
                                       copies.begin() + static_cast<std::ptrdiff_t>(at + kBatch)),
              std::vector<std::string>(all.begin(), all.begin() + kBatch))
        << c.what << ": the first batch's copies";
    expect_indexed(1);
    // In the other case B takes no part in the move.
    if (c.destination == 2) expect_indexed(2);
  }
}

// A disk that fills part way through a batch: the copies stored before the
// failure are committed and their sources emptied, the rest kept.
TEST_F(TransferScenario, ADiskThatFillsInTheMiddleOfAMoveKeepsEveryRecordOnce) {
  add("A", many_records());
  add("B", {});
  s.run(opened());
  auto plan = std::make_shared<console::FaultPlan>();
  (*plan)["B.FYL"].space_left = 700 * kSize;
  // B.FYL has room for 700 more records, so the copy of record 701 is the one that fails.
  run_with_faults("FR" "12" "M" "1\r" "1100\r" "\r" "n", plan);
  EXPECT_EQ(s.text(23), "ERROR writing record: record not saved!  Press <Enter> to continue");
  const std::vector<std::string> all = many_records();
  EXPECT_EQ(records(2), std::vector<std::string>(all.begin(), all.begin() + 700));
  // Together with the check above, this shows that no record was lost and none is in both files.
  EXPECT_EQ(records(1), erased(all, 1, 700)) << "records 701 on are kept";
  expect_indexed(1);
  expect_indexed(2);
}

TEST_F(TransferScenario, VlrFilesKeepTheirPlacesAndSignaturesThroughMovesAndCopies) {
  CardForm vlr{true, 32, {}, 2};
  add("A", kTen, vlr);
  add("B", {"first"}, vlr);
  // The move overwrites records 9 and 10 and appends an eleventh. The copy then starts at 8, and
  // Enter at To takes the new last record, 11, so it must see the grown file. Sorted, apple,
  // banana and cherry come before hazel.
  s.run(opened() + "FR" "11" "M" "1\r" "3\r" "9\r" + Esc + Esc + "12" "C" "8\r" "\r" "\r" "y" + Esc + Esc + Esc);
  const std::vector<std::string> a = {"", "", "", kTen[3], kTen[4], kTen[5], kTen[6], kTen[7], kTen[0], kTen[1], kTen[2]};
  EXPECT_EQ(records(1), a);
  expect_indexed(1);
  EXPECT_EQ(records(2), (std::vector<std::string>{"first", kTen[0], kTen[1], kTen[2], kTen[7]}));
  expect_indexed(2);
}

// ---- Fields ----

TEST_F(TransferScenario, FieldsOnAFileWithoutFieldsAndTheOrderEmptiedByOpeningAgain) {
  add("A", kTen);
  s.run(opened() + "FF");
  EXPECT_EQ(s.text(23), "No fields in file!  Press <Enter> to continue");
  // Without an open file the command is refused before any question about fields.
  s.run(kPastTitle + "FF");
  EXPECT_EQ(s.text(23), "No Fylo file opened!");
  CardForm form;
  form.field_names = {"Name", "City"};
  // A second scenario has its own directory, and its files are written directly, so they keep the
  // default record size of 512 that the check below reads them with.
  Scenario t;
  t.dir().write("C.FYL", card_file("C", form, {fields_of({"n", "c"})}));
  t.dir().write("D.FYL", card_file("D", form, {}));
  // City alone is chosen for file 1, which is then closed and opened again under the same number.
  // Had the choice survived, the copy would hold only c. The single record is copied without a
  // sort question, and neither file has been indexed.
  t.run(kPastTitle + "FO" "C\r" "D\r" + Esc + "FF1" "b\r" "C1" "O" "C\r" + Esc + "R" "12" "C" "\r" "\r" "\r" + Esc +
        Esc + Esc);
  EXPECT_EQ(fixed_texts(t.dir().read("D.FYL"), 512), (std::vector<std::string>{fields_of({"n", "c"})}))
      << "the order chosen before closing is gone";
}

}  // namespace
}  // namespace fylo::testing
