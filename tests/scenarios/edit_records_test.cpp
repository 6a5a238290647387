// The Edit command from the main menu: the record prompts, new records
// appended, Next and Previous, Abort, saves held to what the file can store,
// and the bytes and signature strings each save leaves in the files.
#include <gtest/gtest.h>

#include "edit_scenario.h"

namespace fylo::testing {
namespace {

using namespace edit_keys;

// The default form has no fields and records of 512 bytes, which is why the sizes below are
// checked in steps of 512 after the header.
const CardForm kPlain{};

// Record k holds "record number k", counted from 1 like the record prompt, so a text on the screen
// tells which record is open. Up to record 9 the text is 15 characters long.
std::vector<std::string> numbered(int count) {
  std::vector<std::string> records;
  for (int i = 1; i <= count; ++i) records.push_back("record number " + std::to_string(i));
  return records;
}

// Tests use this run in two ways. run() takes keys from the main menu on, so they start with "E"
// and an answer to the record prompt; edit() gets into the record by itself.
struct EditRun : EditingRun {
  explicit EditRun(const std::vector<std::string>& records, const CardForm& form = kPlain)
      : EditingRun("CARDS", form, records) {}
};

TEST(EditCommand, ANewFileOffersRecordOneAndEndAppendsIt) {
  Scenario s;
  s.run(kPastTitle + "FO" + build_keys("CARDS", kPlain) + kToMainMenu + "E");
  EXPECT_EQ(s.text(23), "Edit Record: 1");
  EXPECT_EQ(s.text(24), "Records in file CARDS.FYL:  0");

  Scenario typed;
  typed.run(kPastTitle + "FO" + build_keys("CARDS", kPlain) + kToMainMenu + "E\r" +
            "A first card" + kEnd);
  EXPECT_EQ(typed.text(23), "Edit Record: 2") << "the prompt offers the record after it";
  const std::string fyl = typed.dir().read("CARDS.FYL");
  // The size is asserted, not just expected, since the checks after it read record 1 and mean
  // nothing if it was not appended.
  ASSERT_EQ(fyl.size(), kSourceHeader + 512);
  EXPECT_EQ(fixed_record(fyl, 1), "A first card\n");
  EXPECT_TRUE(has_signatures(typed.dir().read("CARDS.MAP"), false, 1, "A first card\n"));
}

TEST(EditCommand, OnlyTheNextNewRecordIsOffered) {
  Scenario s;
  s.run(kPastTitle + "FO" + build_keys("CARDS", kPlain) + kToMainMenu + "E" "2\r");
  EXPECT_EQ(s.text(24), "Record beyond end of file!  Press <Enter> to continue");
  s.platform().add_keys("\r");

  EditRun three(numbered(3));
  // With three records, 4 is the highest number that can be opened, so 9 brings the message. The
  // second Enter answers it, and the prompt returns with the 9 still in it.
  three.run("E" "9\r" "\r");
  EXPECT_EQ(three.s.text(23), "Edit Record: 9") << "the typed number is offered again";
  EditRun zero(numbered(3));
  zero.run("E" "0\r");
  EXPECT_EQ(zero.s.text(23), "Edit Record: 0") << "no message, the prompt again";
  EXPECT_EQ(zero.s.text(24), "Records in file CARDS.FYL:  3");
}

TEST(EditCommand, NPlusOneOpensAnEmptyRecordThatIsAppended) {
  EditRun r(numbered(3));
  r.run("E" "4\r");
  EXPECT_EQ(r.s.text(0), "");
  EXPECT_EQ(r.s.text(23).substr(50), "Rec  4     Line   1  Col   1");
  EditRun saved(numbered(3));
  saved.run("E" "4\r" "fourth" + kEnd);
  EXPECT_EQ(fixed_record(saved.fyl(), 4), "fourth\n");
  // No soft line end follows this text: it is the prepared record, which the append has left
  // alone. The new record, gathered by the editor, does have one.
  EXPECT_EQ(fixed_record(saved.fyl(), 3), "record number 3");
  EXPECT_TRUE(has_signatures(saved.map(), false, 4, "fourth\n"));
  EXPECT_TRUE(has_signatures(saved.map(), false, 3, "record number 3")) << "the others keep theirs";
}

TEST(EditCommand, AnExistingRecordIsShownChangedAndWrittenBack) {
  EditRun r(numbered(3));
  r.run("E" "2\r" + End + " changed" + kEnd);
  EXPECT_EQ(fixed_record(r.fyl(), 2), "record number 2 changed\n");
  EXPECT_EQ(r.fyl().size(), kSourceHeader + 3 * 512) << "rewritten in place";
  EXPECT_TRUE(has_signatures(r.map(), false, 2, "record number 2 changed\n"));
  EXPECT_EQ(r.s.text(23), "Edit Record: 3");
}

TEST(EditCommand, NextOnTheLastRecordOpensANewOneAndAbortAppendsNothing) {
  EditRun r(numbered(2));
  // F10 saves record 2 and opens the new record 3; kNext saves that and opens record 4. The abort
  // drops "never", so the file ends with three records.
  r.run("E" "2\r" + F10 + "third" + kNext + "never" + kAbort);
  const std::string fyl = r.fyl();
  EXPECT_EQ(fyl.size(), kSourceHeader + 3 * 512);
  // Nothing was typed in record 2, yet it now has a soft line end: going on with F10 writes an
  // existing record back even when its text is unchanged.
  EXPECT_EQ(fixed_record(fyl, 2), "record number 2\n");
  EXPECT_EQ(fixed_record(fyl, 3), "third\n");
  EXPECT_EQ(r.s.text(23), "Edit Record: 4") << "after the abort the new record is offered again";
}

TEST(EditCommand, PreviousStepsBackAndStaysOnRecordOne) {
  EditRun r(numbered(3));
  // The first step goes from record 2 to record 1, and the second finds nothing before it and
  // stays there.
  r.run("E" "2\r" + kPrevious + kPrevious);
  EXPECT_EQ(r.s.text(0), "record number 1");
  EXPECT_EQ(r.s.text(23).substr(50, 8), "Rec  1  ");
  EditRun ctrl(numbered(3));
  ctrl.run("E" "3\r" + CtrlPgUp);
  EXPECT_EQ(ctrl.s.text(0), "record number 2");
  EditRun down(numbered(3));
  down.run("E" "1\r" + CtrlPgDn);
  EXPECT_EQ(down.s.text(0), "record number 2");
}

TEST(EditCommand, ThePromptOffersTheRecordAfterTheLastEdited) {
  // There are ten records, so the highest number offered is 11. Ending or aborting record 10
  // offers 11, and so does aborting record 11 itself. In the last row kNext has moved on from 3 to
  // 4 before the end, hence 5.
  struct {
    std::string keys;
    std::string offered;
  } cases[] = {
      {"E" "7\r" + kEnd, "Edit Record: 8"},
      {"E" "10\r" + kEnd, "Edit Record: 11"},
      {"E" "10\r" + kAbort, "Edit Record: 11"},
      {"E" "\r" + kAbort, "Edit Record: 11"},  // never beyond the count + 1
      {"E" "3\r" + kNext + kEnd, "Edit Record: 5"},
  };
  for (const auto& c : cases) {
    EditRun r(numbered(10));
    r.run(c.keys);
    EXPECT_EQ(r.s.text(23), c.offered) << c.keys;
  }
}

TEST(EditCommand, EscAtThePromptEndsTheCommand) {
  EditRun r(numbered(1));
  r.run("E" + Esc);
  EXPECT_EQ(r.s.text(23), "Edit  Search  Print  Files  Utilities  Quit");
  EXPECT_EQ(r.s.text(2), " 1   CARDS.FYL          Fylo      Sig      512          0              1")
      << "the open files are listed again";
}

TEST(EditCommand, WithSeveralFilesOpenTheFileIsAsked) {
  Scenario s;
  s.run(kPastTitle + "FO" + build_keys("ONE", kPlain) + build_keys("TWO", kPlain, true) + kToMainMenu +
        "E");
  EXPECT_EQ(s.text(23), "File: 1");
  EXPECT_EQ(s.text(24), "Enter number of file to be edited.");
  Scenario two;
  // The digit of the file needs no Enter: "E2" picks the second file, and the "\r" after it takes
  // the record number offered.
  two.run(kPastTitle + "FO" + build_keys("ONE", kPlain) + build_keys("TWO", kPlain, true) +
          kToMainMenu + "E2" "\r" "in two" + kEnd);
  EXPECT_EQ(fixed_record(two.dir().read("TWO.FYL"), 1), "in two\n");
  // The first file still consists of its header alone, so the text went to the file chosen and not
  // to the one offered.
  EXPECT_EQ(two.dir().read("ONE.FYL").size(), kSourceHeader);
}

TEST(EditCommand, AForeignFileIsRefused) {
  Scenario s;
  s.dir().write("notes.txt", "a line\n");
  s.run(kPastTitle + "FO" "notes.txt\r" "12" + kToMainMenu + "E");
  // The refusal takes the place of the record prompt, so no record of the foreign file is opened.
  EXPECT_EQ(s.text(23), "You cannot edit a non-Fylo file!");
  EXPECT_EQ(s.text(24), "Press <Enter> to continue");
}

TEST(EditCommand, ATextLongerThanTheRecordSizeIsNotSaved) {
  const CardForm small{false, 64, {}, 1};
  const std::string seventy(70, 'x');
  EditRun r({}, small);
  r.run("E\r" + seventy + kEnd);
  EXPECT_EQ(r.s.text(23), "Record too long: 70 characters, the file holds 64. Shorten it or Abort.");
  EXPECT_EQ(r.s.text(24), "Press <Enter> to continue");
  EXPECT_EQ(r.fyl().size(), kSourceHeader) << "nothing written";

  // Back in the record, shortened, it saves whole.
  EditRun shortened({}, small);
  // The first Enter after kEnd answers the message and leads back into the text. Seven Backspaces
  // leave 63 characters, and the soft line end added on saving makes 64, which fills the record
  // exactly. With six, the soft line end would not fit.
  shortened.run("E\r" + seventy + kEnd + "\r" + std::string(7, '\b') + kEnd);
  EXPECT_EQ(fixed_record(shortened.fyl(), 1, 64), std::string(63, 'x') + "\n");
  EditRun aborted({}, small);
  // F10 is held to the same limit as End. After the message the abort still works, and the file
  // stays at its bare header.
  aborted.run("E\r" + seventy + F10 + "\r" + kAbort);
  EXPECT_EQ(aborted.s.text(23), "Edit Record: 1");
  EXPECT_EQ(aborted.fyl().size(), kSourceHeader);
}

TEST(EditCommand, TheCharacterCountShowsTheLengthAndTheMaximum) {
  EditRun r(numbered(1));
  r.run("E" "1\r" + CtrlF1);
  // Fifteen characters and the soft line end that the gathering writes.
  EXPECT_EQ(r.s.text(23), "Character count = 16; Maximum characters per record = 512");
  EXPECT_EQ(r.s.text(24), "Press any key to continue");
}

TEST(EditCommand, EscThenEscReturnsToTheTextUnchanged) {
  EditRun r(numbered(1));
  r.run("E" "1\r" + End + Esc);
  EXPECT_EQ(r.s.text(23), "End  Next  Previous  Abort");
  EXPECT_EQ(r.s.text(24), "End editing and save record");
  EditRun back(numbered(1));
  back.run("E" "1\r" + End + Esc + Esc);
  EXPECT_EQ(back.s.text(0), "record number 1");
  EXPECT_EQ(back.s.text(23),
            "Block origin  1:1             CARDS.FYL           Rec  1     Line   1  Col  16");
  EXPECT_EQ(back.s.text(24), "<F1> Help   <Esc> End/Abort");
  EditRun typed(numbered(1));
  // The "!" lands behind the last character, which shows that the cursor has kept its place
  // through opening and leaving the menu.
  typed.run("E" "1\r" + End + Esc + Esc + "!" + kEnd);
  EXPECT_EQ(fixed_record(typed.fyl(), 1), "record number 1!\n");
}

// A new record is appended when something has been typed in it, not because the user steps on.
// Next then stays on the same new record, and Previous goes to the last stored one.
TEST(EditCommand, SteppingOnFromANewRecordNeverTypedInAppendsNothing) {
  EditRun next({});
  next.run("E\r" + F10);
  EXPECT_EQ(next.fyl().size(), kSourceHeader);
  EXPECT_EQ(next.s.text(23).substr(50, 6), "Rec  1") << "the new record again";
  EditRun previous(numbered(2));
  previous.run("E\r" + CtrlPgUp);
  EXPECT_EQ(previous.fyl().size(), kSourceHeader + 2 * 512);
  EXPECT_EQ(previous.s.text(0), "record number 2");
  const CardForm people{false, 512, {"Name", "Town"}, 1};
  EditRun fields({}, people);
  // In a file with fields an untouched record still has its separator, so it is not empty text
  // that tells whether to append. F10 and CtrlPgDn write nothing; after "Ada" is typed the last
  // F10 appends one record.
  fields.run("E\r" + F10 + CtrlPgDn + "Ada" + F10);
  EXPECT_EQ(fields.fyl().size(), kSourceHeader + 512) << "only the record typed in";
  EXPECT_EQ(fixed_record(fields.fyl(), 1), "Ada\n\x12\r\n");
}

// Paragraphs "Member N: some name" for N from first to last.
std::string members(int first, int last) {
  std::string text;
  // A paragraph end follows each member, the last included, so the pieces can be joined in any
  // order to spell out an expected record.
  for (int n = first; n <= last; ++n) text += "Member " + std::to_string(n) + ": some name\r";
  return text;
}

std::string repeat(const std::string& keys, int times) {
  std::string all;
  for (int i = 0; i < times; ++i) all += keys;
  return all;
}

// Words of five letters and a blank, cut to the length.
std::string words(std::size_t length) {
  std::string text;
  // The letters depend on the position alone, so a short text is the beginning of a longer one.
  // The comparison of a screen line of words(3000) with words(35) relies on this.
  for (int i = 0; text.size() < length; ++i) text += std::string(5, static_cast<char>('a' + i % 26)) + ' ';
  text.resize(length);
  return text;
}

const CardForm kLong{false, 4800, {}, 1};

TEST(EditLongRecords, ABlockPushingTheCursorPastTheLastLineLeavesNoMarker) {
  // Forty members typed, all copied and inserted before member 31: 80 lines.
  std::string typed;
  for (int n = 1; n <= 40; ++n) typed += "Member " + std::to_string(n) + ": some name\r";
  const std::string keys = typed + alt_digit(0) + PgUp + alt_digit(9) + "2" + repeat(Down, 30) +
                           alt_digit(9) + "4";
  EditRun r({}, kLong);
  r.edit(keys, "\r");
  EXPECT_EQ(r.s.text(21), "Member 1: some name\x11") << "the block starts at the cursor";
  EXPECT_EQ(r.line_col(), "Line  31  Col   1");
  EditRun saved({}, kLong);
  saved.edit(keys + kEnd, "\r");
  const std::string expected = members(1, 30) + members(1, 40) + members(31, 40);
  EXPECT_EQ(saved.saved(), expected);
  // Byte 3 is the marker that must not stay behind in the text. The comparison above would catch
  // it too, but this check names the fault when it fails.
  EXPECT_EQ(saved.saved().find('\x03'), std::string::npos);
}

TEST(EditLongRecords, AMarkerStoredByAnEarlierEditIsDropped) {
  // As an earlier save left it: a byte 3 in the part past the 67th line.
  const std::string stored = members(1, 30) + members(1, 40) + "\x03" + members(31, 40);
  // The origin is at the start of member 1 and the cursor twenty lines down, at member 21, so the
  // cut removes members 1 to 20. The stray byte lies outside the block and still has to be gone
  // after saving.
  const std::string keys = alt_digit(0) + repeat(Down, 20) + alt_digit(9) + "1";
  EditRun r({stored}, kLong);
  r.edit(keys);
  EXPECT_EQ(r.line_col(), "Line   1  Col   1") << "where the cut block was";
  EXPECT_EQ(r.s.text(0), "Member 21: some name\x11");
  EditRun saved({stored}, kLong);
  saved.edit(keys + kEnd);
  EXPECT_EQ(saved.saved(), members(21, 30) + members(1, 40) + members(31, 40));
}

TEST(EditLongRecords, ARelayoutAtTheLastLineKeepsTheCursorThere) {
  // Its own margins, 12 and 60, give the record 84 lines.
  const std::string narrow = "\x05\x0c\x3c" + words(4000);
  EditRun r({narrow}, kLong);
  r.edit(PgDn + Ins);
  EXPECT_EQ(r.line_col(), "Line  67  Col  61");
  EditRun saved({narrow}, kLong);
  saved.edit(PgDn + Ins + kEnd);
  EXPECT_EQ(saved.saved(), narrow);

  // Narrower margins push the cursor's place at the end past the lines.
  EditRun margins({words(3000)}, kLong);
  // A left margin of 41 with the right one accepted at 78 leaves room for about half the text on a
  // line. The old cursor place now lies beyond the last line, so the cursor goes to the start of
  // the text, in column 41.
  margins.edit(PgDn + ShiftF8 + "41\r" "\r");
  EXPECT_EQ(margins.line_col(), "Line   1  Col  41");
  EXPECT_EQ(shown(margins.s, 0), std::string(40, ' ') + words(35));
  EditRun margins_saved({words(3000)}, kLong);
  margins_saved.edit(PgDn + ShiftF8 + "41\r" "\r" + kEnd);
  // The prefix holds the margins counted from zero, 40 (\x28) and 77 (\x4d). All 3000 characters
  // follow it, those beyond the last line on the screen included.
  EXPECT_EQ(margins_saved.saved(), "\x05\x28\x4d" + words(3000));
}

}  // namespace
}  // namespace fylo::testing
