// Editing records of a file with fields, whose definition file makes them
// numeric, fixed-width and masked, and of a file of variable length records:
// the screen after the fields' edge cases and the records and signature
// strings saved.
#include <gtest/gtest.h>

#include "edit_scenario.h"

namespace fylo::testing {
namespace {

using namespace edit_keys;

// The order of the names matters, since the definitions below are matched to them by position. The
// names fill the first ten columns of a line, so a field's text starts in column 11 as the status
// line counts.
const CardForm kPeople{false, 512, {"Name", "Amount", "Code", "Date"}, 1};
// Amount: a number of width 7 with 2 decimals; Code: 5 wide; Date: a mask.
const std::vector<std::string> kDefinitions{
    "Name",
    "Amount\x12\rNS\x12\r" "7.2",
    "Code\x12\r\x12\r" "5",
    "Date\x12\rMS\x12\r" "5\x12\r##/##",
};

// The definition file is written in the constructor, so it is in the directory before edit() sends
// any key. It is itself a card file without fields, with one record for each field of PEOPLE.
struct FieldsRun : EditingRun {
  explicit FieldsRun(const std::vector<std::string>& records = {}) : EditingRun("PEOPLE", kPeople, records) {
    s.dir().write("PEOPLE.DEF", card_file("PEOPLE", CardForm{}, kDefinitions));
  }
  // This hides the inherited edit() to change its default: a bare Enter takes the record offered,
  // which in a file without records is the new one. Tests with stored records pass "1\r" to open
  // the first.
  void edit(const std::string& keys, const std::string& record = "\r") { EditingRun::edit(keys, record); }
};

TEST(EditFields, AnEmptyRecordShowsOneLinePerField) {
  FieldsRun r;
  r.edit("");
  EXPECT_EQ(shown(r.s, 0), "Name");
  EXPECT_EQ(shown(r.s, 1), "Amount");
  EXPECT_EQ(shown(r.s, 2), "Code");
  EXPECT_EQ(shown(r.s, 3), "Date");
  EXPECT_EQ(r.line_col(), "Line   1  Col  11");
  FieldsRun stored({"", "x"});  // an existing record with no text at all
  stored.edit("", "1\r");
  EXPECT_EQ(shown(stored.s, 3), "Date");
  // The row under the last field has to stay empty: a record with no text at all gets its four
  // field lines and no more.
  EXPECT_EQ(shown(stored.s, 4), "");
}

TEST(EditFields, EveryFieldTypedAndSavedWithItsSignatures) {
  FieldsRun r;
  // The last F9 leaves the Date for the top of the record, so each field has been left once before
  // saving. Leaving is what turns "12.5" into "  12.50", right-aligned in seven places with two
  // decimals.
  r.edit("Ada" + F9 + "12.5" + F9 + "AB" + F9 + "12/31" + F9 + kEnd);
  const std::string fyl = r.s.dir().read("PEOPLE.FYL");
  const std::string record = fixed_record(fyl, 1);
  EXPECT_EQ(record, "Ada\n\x12\r  12.50\n\x12\r" "AB\n\x12\r" "12/31\n");
  EXPECT_TRUE(has_signatures(r.s.dir().read("PEOPLE.MAP"), false, 1, record));
}

TEST(EditFields, ANumericFieldRefusesLettersAndTakesItsForm) {
  FieldsRun r;
  r.edit(Down + "1x.5");
  // While the cursor is in the field the number stays as typed. The mark stands behind the seventh
  // place: three characters, four blanks, then \xae. The refused "x" leaves no gap.
  EXPECT_EQ(shown(r.s, 1), "Amount    1.5    \xae");
  EXPECT_EQ(r.s.platform().bells(), 1);
  FieldsRun left;
  left.edit(Down + "1x.5" + Up);
  EXPECT_EQ(shown(left.s, 1), "Amount       1.50") << "rewritten when the cursor leaves it";
  FieldsRun saved;
  saved.edit(Down + "1x.5" + Up + kEnd);
  // Four fields have three separators, and the empty ones keep theirs, so the Amount can be found
  // by counting.
  EXPECT_EQ(saved.saved(), "\x12\r   1.50\x12\r\x12\r");
}

// Code takes columns 10 to 14 on the screen, with the mark in column 15. Once five characters are
// in, the editor goes over to overstrike and the cursor stays on the last place, so "f" replaces
// "e" instead of pushing text into the next field. Leaving the field brings insert mode back.
TEST(EditFields, AFieldOfWidthFiveTypesOverItsLastPlaceWhenFull) {
  FieldsRun r;
  r.edit(Down + Down);
  EXPECT_EQ(r.s.row(2)[15], '\xae') << "the field-end mark";
  FieldsRun full;
  full.edit(Down + Down + "abcdef");
  EXPECT_EQ(full.s.row(2).substr(10, 6), "abcdf\xae");
  EXPECT_EQ(full.mode(), "OVER");
  EXPECT_EQ(full.line_col(), "Line   3  Col  15");
  FieldsRun left;
  left.edit(Down + Down + "abcdef" + Up);
  EXPECT_EQ(left.mode(), "    ") << "insert mode comes back";
  EXPECT_EQ(left.s.row(2).substr(10, 6), "abcdf ");
  FieldsRun enter;
  enter.edit(Down + Down + "ab\r");
  EXPECT_EQ(enter.line_col(), "Line   4  Col  11") << "Enter goes to the next field";
}

TEST(EditFields, TheMaskedDateKeepsItsSlash) {
  FieldsRun r;
  r.edit(Down + Down + Down);
  // An empty masked field already shows its slash, between two blank places on each side.
  EXPECT_EQ(shown(r.s, 3), "Date        /  \xae");
  EXPECT_EQ(r.s.row(24).substr(30, 5), "##/##");
  EXPECT_EQ(r.mode(), "OVER");
  FieldsRun typed;
  // "a" is refused on the second digit place. "x" is typed at the slash, moves on to the third
  // digit place and is refused there. Ins and Del between the 3 and the 4 neither change the text
  // nor ring, so the two bells belong to the two letters.
  typed.edit(Down + Down + Down + "1a2x3" + Ins + Del + "4");
  EXPECT_EQ(shown(typed.s, 3), "Date      12/34\xae");
  // The letters on digit places: x stood at the slash and went to the place after it.
  EXPECT_EQ(typed.s.platform().bells(), 2);
  EXPECT_EQ(typed.line_col(), "Line   4  Col  15");
  FieldsRun left;
  left.edit(Down + Down + Down + "1" + Up);
  EXPECT_EQ(left.s.row(24).substr(30, 5), "     ") << "the mask goes with the cursor";
  EXPECT_EQ(left.mode(), "    ");
  FieldsRun saved;
  saved.edit(Down + Down + Down + "1" + Up + kEnd);
  // An unfinished date is stored with its slash and its blanks, five characters in all, so the
  // digits keep their places when the record is opened again.
  EXPECT_EQ(saved.saved(), "\x12\r\x12\r\x12\r1 /  ");
}

TEST(EditFields, CtrlEnterAndF9GoToTheNextFieldAndFromTheLastToTheTop) {
  FieldsRun r;
  r.edit(CtrlEnter);
  EXPECT_EQ(r.line_col(), "Line   2  Col  11");
  FieldsRun last;
  last.edit(F9 + F9 + F9 + F9);
  EXPECT_EQ(last.line_col(), "Line   1  Col  11");
  std::string long_name;
  // Sixty short paragraphs make the Name longer than the stretch of lines searched for the start
  // of the next field. F9 then finds none and goes to the top, as it does from the last field.
  for (int i = 0; i < 60; ++i) long_name += "p\r";
  FieldsRun far({long_name + "\x12\r" "5\x12\r" "\x12\r"});
  far.edit(Down + Down + F9, "1\r");
  EXPECT_EQ(far.line_col(), "Line   1  Col  11") << "the next field starts past the lines looked at";
}

TEST(EditFields, DelAtTheEndOfAFieldDoesNotJoinTheNextField) {
  FieldsRun r({"Ada\x12\r" "1\x12\r\x12\r"});
  r.edit(End + Del + Del + kEnd, "1\r");
  // The Amount is still "1" because the cursor was never in it. In the last run below the cursor
  // passes through the field, and there it becomes 1.00.
  EXPECT_EQ(r.saved(), "Ada\x12\r" "1\x12\r\x12\r");
  // Enter over the field's end in overstrike mode makes it a paragraph end;
  // Del makes it soft again, and the next field stays where it is.
  FieldsRun hard({"Ada\x12\r" "1\x12\r\x12\r"});
  hard.edit(End + Ins + "\r" + Up + End, "1\r");
  EXPECT_EQ(shown(hard.s, 0), "Name      Ada\x11");
  FieldsRun soft({"Ada\x12\r" "1\x12\r\x12\r"});
  soft.edit(End + Ins + "\r" + Up + End + Del, "1\r");
  EXPECT_EQ(shown(soft.s, 0), "Name      Ada");
  EXPECT_EQ(shown(soft.s, 1), "Amount       1.00") << "reformatted when the cursor passed";
}

TEST(EditFields, DelAtAParagraphEndInsideAFieldJoinsItsLines) {
  // The Name holds "Ada", a paragraph end and an empty line before its separator. Del removes that
  // paragraph end, so the Name shrinks to one line and the Amount moves up to row 1 with its
  // contents untouched.
  FieldsRun r({"Ada\r\x12\r" "1\x12\r\x12\r"});
  r.edit(End + Del, "1\r");
  EXPECT_EQ(shown(r.s, 0), "Name      Ada");
  EXPECT_EQ(shown(r.s, 1), "Amount    1");
}

TEST(EditFields, BackspaceAtTheStartOfAFieldDoesNothing) {
  FieldsRun r({"Ada\x12\r" "1\x12\r" "XY\x12\r"});
  r.edit(Down + "\b" + kEnd, "1\r");
  // Five characters cover "Ada" and its separator, which is what Backspace must not have removed.
  // The fields after it are left out of the comparison.
  EXPECT_EQ(r.saved().substr(0, 5), "Ada\x12\r");
}

// An address file: Zip a number of width 5, Phone a mask with more
// characters than the twelve places a mask may use, Serial a number of 24.
const CardForm kAddress{false, 512, {"Name", "Street", "City", "Zip", "Phone", "Serial"}, 1};
// The parts of an entry are set apart as fields are: the name, the kind (NS for the numbers, MS
// for the mask), the width and, for Phone, the mask.
const std::vector<std::string> kAddressDefinitions{
    "Name", "Street", "City",
    "Zip\x12\rNS\x12\r" "5",
    "Phone\x12\rMS\x12\r" "14\x12\r(###) ###-####",
    "Serial\x12\rNS\x12\r" "24",
};
const std::string kSmith = fields_of({"John Smith", "12 Market Street", "Philadelphia PA", "19106", "", ""});

// Without arguments the file holds the one record kSmith. The inherited edit() is kept here, so
// tests without a record argument open that record and not a new one.
struct AddressRun : EditingRun {
  explicit AddressRun(const std::vector<std::string>& records = {kSmith}) : EditingRun("ADDRESS", kAddress, records) {
    s.dir().write("ADDRESS.DEF", card_file("ADDRESS", CardForm{}, kAddressDefinitions));
  }
  // Field k (from 1) of the saved record, without its soft line ends.
  std::string field(int k) const {
    std::string r = saved();
    // Each turn drops one field and its two-byte separator. When no separator is left, the smaller
    // value is the size less two, so the cut falls at the end of the text and a field past the
    // last one comes back empty instead of substr throwing.
    for (int i = 1; i < k; ++i) r = r.substr(std::min(r.find("\x12\r"), r.size() - 2) + 2);
    // The last field has no separator behind it; find then returns npos and substr takes the rest
    // of the text.
    return r.substr(0, r.find('\x12'));
  }
};

TEST(EditFields, ANumericFieldKeepsTextThatIsNoNumber) {
  // "Philadelphia PA" copied from City and inserted before the Zip code.
  const std::string keys = Down + Down + Home + AltF4 + End + alt_digit(9) + "2" + Down + Home +
                           alt_digit(9) + "4" + Down;
  AddressRun r;
  // The last Down leaves Zip, the moment when a number would be rewritten. "Philadelphia PA19106"
  // cannot be read as one, so it stays whole, although it is far longer than the field's width of
  // 5.
  r.edit(keys);
  EXPECT_EQ(shown(r.s, 3), "Zip       Philadelphia PA19106");
  AddressRun saved;
  saved.edit(keys + kEnd);
  EXPECT_EQ(saved.field(4), "Philadelphia PA19106");

  // A Zip field that runs over two lines is passed through, line by line.
  const std::string note = "19106 and a note on the house, which is the third on the left of the road";
  AddressRun two({fields_of({"John Smith", "", "", note, "", ""})});
  // Five Downs pass Street, City and both lines of Zip and end in Phone. Stepping from the first
  // Zip line to the second must not cut or rewrite the note.
  two.edit(Down + Down + Down + Down + Down + kEnd);
  EXPECT_EQ(two.field(4), note);
  AddressRun shown_two({fields_of({"John Smith", "", "", note, "", ""})});
  shown_two.edit(Down + Down + Down + Down + Down);
  EXPECT_EQ(shown(shown_two.s, 3), "Zip       19106 and a note on the house, which is the third on the left of");
  EXPECT_EQ(shown(shown_two.s, 4), "          the road");
}

TEST(EditFields, ANumericFieldRefusesWhatIsNoNumberAndKeepsEveryDigit) {
  AddressRun r;
  // The five Backspaces clear "19106" first. The blank typed after "191" is accepted, but it
  // closes the number, so 0 and 6 ring one bell each. On leaving, the blank goes and "191" is
  // right-aligned in five places.
  r.edit(Down + Down + Down + End + "\b\b\b\b\b" "191 06");
  EXPECT_EQ(r.s.platform().bells(), 2) << "the digits after the blank";
  EXPECT_EQ(shown(r.s, 3), "Zip       191  \xae");
  AddressRun left;
  left.edit(Down + Down + Down + End + "\b\b\b\b\b" "191 06" + Up + kEnd);
  EXPECT_EQ(left.field(4), "  191");
  // Twenty-four digits are more than a double or a 64-bit integer can hold exactly, so a field
  // that went through either would come back changed.
  const std::string digits = "123456789012345678901234";
  AddressRun serial;
  serial.edit(F9 + F9 + F9 + F9 + F9 + digits + Up + kEnd);
  EXPECT_EQ(serial.field(6), digits);
}

TEST(EditFields, TypedDigitsSkipTheMasksLiterals) {
  const std::string to_phone = Down + Down + Down + Down;
  AddressRun r;
  r.edit(to_phone);
  EXPECT_EQ(r.s.row(24).substr(30, 16), "(###) ###-##    ") << "the twelve places the mask uses";
  // Eight digits are enough for the twelve places, since the brackets, the blank and the dash are
  // filled in. Typing those characters as well gives the same text without a bell, and a field
  // filled in part still shows the literals that follow.
  struct {
    const char* typed;
    std::string shown;
  } cases[] = {
      {"21555512", "Phone     (215) 555-12\xae"},
      {"(215) 555-12", "Phone     (215) 555-12\xae"},  // the literals typed are stepped over
      {"215", "Phone     (215)    -  \xae"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    AddressRun typed;
    typed.edit(to_phone + c.typed);
    EXPECT_EQ(shown(typed.s, 4), c.shown);
    EXPECT_EQ(typed.s.platform().bells(), 0);
  }
  AddressRun saved;
  saved.edit(to_phone + "21555512" + Up + kEnd);
  EXPECT_EQ(saved.field(5), "(215) 555-12");
}

TEST(EditFields, AMaskedFieldKeepsTextThatDoesNotFitItsMask) {
  // The stored number has twelve characters, as many as the mask uses, but its blanks and digits
  // do not stand where the mask has its literals. It is shown and saved as it is, and row 24
  // offers no mask.
  const std::string stored = fields_of({"John Smith", "", "", "19106", "215 555 0142", ""});
  AddressRun r({stored});
  r.edit(Down + Down + Down + Down);
  EXPECT_EQ(shown(r.s, 4), "Phone     215 555 0142");
  EXPECT_EQ(r.s.row(24).substr(30, 16), std::string(16, ' ')) << "no mask in force";
  AddressRun saved({stored});
  saved.edit(Down + Down + Down + Down + Down + kEnd);
  EXPECT_EQ(saved.field(5), "215 555 0142");
}

TEST(EditFields, AFieldSeparatorCannotBeTypedInAFileWithFields) {
  AddressRun r;
  // Ins leaves insert mode, which lays the record out again. A separator that had slipped in would
  // then show by pushing every later field down by one.
  r.edit(End + "\x12" "X" + Down + Ins);
  EXPECT_EQ(r.s.platform().bells(), 1);
  EXPECT_EQ(shown(r.s, 0), "Name      John SmithX");
  EXPECT_EQ(shown(r.s, 1), "Street    12 Market Street");
  AddressRun saved;
  saved.edit(End + "\x12" "X" + Down + Ins + kEnd);
  EXPECT_EQ(saved.field(1), "John SmithX");
  EXPECT_EQ(saved.field(2), "12 Market Street");
  const std::string record = saved.saved();
  // Six fields need exactly five separators.
  EXPECT_EQ(std::count(record.begin(), record.end(), '\x12'), 5);
}

// The leading true makes this a file of variable length records, so its tests find a record with
// the help of the map rather than by a fixed size.
const CardForm kVlr{true, 32, {"Title", "Body"}, 1};

TEST(EditVlr, ANewRecordIsAppendedWithItsPlaceAndSignatures) {
  Scenario s;
  s.run(kPastTitle + "FO" + build_keys("NOTES", kVlr) + kToMainMenu + "E\r" + "First note" + F9 +
        "It says something." + kEnd + "\r" + "Second" + kEnd);
  const std::string fyl = s.dir().read("NOTES.FYL");
  const std::string map = s.dir().read("NOTES.MAP");
  EXPECT_EQ(vlr_record(fyl, map, 1), "First note\n\x12\rIt says something.\n");
  // Body was left empty, yet it is saved with the separator before it and a soft line end of its
  // own.
  EXPECT_EQ(vlr_record(fyl, map, 2), "Second\n\x12\r\n");
  EXPECT_TRUE(has_signatures(map, true, 1, vlr_record(fyl, map, 1)));
  EXPECT_TRUE(has_signatures(map, true, 2, vlr_record(fyl, map, 2)));
  EXPECT_EQ(s.text(23), "Edit Record: 3");
}

TEST(EditVlr, AnExistingRecordGrowsAndKeepsItsNumber) {
  Scenario s;
  place(s, "NOTES", prepared_file("NOTES", kVlr, {"one\x12\rshort", "two\x12\rother"}));
  s.run(kPastTitle + open_indexed("NOTES") + "E" "1\r" + Down + End + " and now much longer" + kEnd);
  const std::string fyl = s.dir().read("NOTES.FYL");
  const std::string map = s.dir().read("NOTES.MAP");
  EXPECT_EQ(vlr_record(fyl, map, 1), "one\n\x12\rshort and now much longer\n");
  // The second record has no soft line ends, just as it was prepared. Saving a longer first record
  // has therefore neither moved text into it nor written it anew.
  EXPECT_EQ(vlr_record(fyl, map, 2), "two\x12\rother");
  EXPECT_TRUE(has_signatures(map, true, 1, vlr_record(fyl, map, 1)));
  EXPECT_EQ(s.text(23), "Edit Record: 2");
  EXPECT_EQ(s.text(24), "Records in file NOTES.FYL:  2");
}

TEST(EditVlr, WithoutItsIndexAVlrFileIsRefused) {
  Scenario s;
  const CardFileBytes files = prepared_file("NOTES", kVlr, {"one\x12\rshort"});
  // The record file is written and its map left out on purpose, so opening NOTES finds no index to
  // edit by.
  s.dir().write("NOTES.FYL", files.fyl);
  s.run(kPastTitle + "FO" "NOTES\r" + kToMainMenu + "E");
  EXPECT_EQ(s.text(23), "You must reindex this file before editing!");
}

}  // namespace
}  // namespace fylo::testing
