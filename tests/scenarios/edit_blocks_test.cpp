// Blocks carried from record to record and file to file, blocks deleted
// across a field's end, and a record's own margins, from the main menu.
#include <gtest/gtest.h>

#include "edit_scenario.h"

namespace fylo::testing {
namespace {

using namespace edit_keys;

// Returns n presses of Right as one key string; zero gives an empty string, so it can be joined to
// other keys at no risk of a stray move.
std::string right(int n) {
  std::string keys;
  for (int i = 0; i < n; ++i) keys += Right;
  return keys;
}
// The block menu's choices. Functions, since the key names they are made of
// are set up with the program's library, after this file's own constants.
std::string cut_block() { return CtrlF4 + "1"; }
std::string copy_block() { return CtrlF4 + "2"; }
// This stops at the Y/N question that the menu choice brings up. A caller who wants the block gone
// adds "y"; "n" leaves the text as it was.
std::string delete_block() { return CtrlF4 + "3"; }
// Puts the stored block in at the cursor. The block stays in the store, so the choice may be
// repeated; with nothing stored the text is left unchanged.
std::string insert_block() { return CtrlF4 + "4"; }
// Marks "big " in "hello big world" with the origin before it.
std::string mark_big() { return right(6) + AltF4 + right(4); }

// The scenario runs twice: once stopping inside the editor, to look at the screen, and once with
// kEnd added, so that the second record is written and both files can be read back. Cutting from
// column 7 to column 11 takes "big " with its blank, and four steps into "abc def" stand before
// the "d", which gives "abc big def".
TEST(EditBlocks, ACutBlockIsInsertedIntoARecordOfAnotherFile) {
  Scenario s;
  place(s, "ONE", prepared_file("ONE", CardForm{}, {"hello big world"}));
  place(s, "TWO", prepared_file("TWO", CardForm{}, {"abc def"}));
  // With two files open, the digit after E picks the file and "1\r" answers the record prompt.
  // Between the two edits kEnd saves the first record and Esc leaves the prompt that follows for
  // the main menu, where "E2" can be given.
  s.run(kPastTitle + "FO" "ONE\r" "TWO\r" + Esc + "I1" "I2" + Esc + "E1" "1\r" + mark_big() + cut_block() +
        kEnd + Esc + "E2" "1\r" + right(4) + insert_block());
  EXPECT_EQ(s.text(0), "abc big def");
  // The origin was set at 1:7 in the first file. It reads 1:1 here, so the mark does not travel
  // with the block: what is carried over is the stored text alone.
  EXPECT_EQ(s.text(23).substr(0, 30), "Block origin  1:1             ");
  s.platform().add_keys("");
  Scenario saved;
  place(saved, "ONE", prepared_file("ONE", CardForm{}, {"hello big world"}));
  place(saved, "TWO", prepared_file("TWO", CardForm{}, {"abc def"}));
  saved.run(kPastTitle + "FO" "ONE\r" "TWO\r" + Esc + "I1" "I2" + Esc + "E1" "1\r" + mark_big() + cut_block() +
            kEnd + Esc + "E2" "1\r" + right(4) + insert_block() + kEnd);
  // fixed_record gives the bytes as stored, so the soft line end that saving adds shows up as "\n"
  // at the end of each expected text.
  const std::string one = fixed_record(saved.dir().read("ONE.FYL"), 1);
  const std::string two = fixed_record(saved.dir().read("TWO.FYL"), 1);
  EXPECT_EQ(one, "hello world\n");
  EXPECT_EQ(two, "abc big def\n");
  // The signatures are compared with the text read back from the file, soft line end included, so
  // a map left over from before the cut or the insert would fail here.
  EXPECT_TRUE(has_signatures(saved.dir().read("ONE.MAP"), false, 1, one));
  EXPECT_TRUE(has_signatures(saved.dir().read("TWO.MAP"), false, 1, two));
}

TEST(EditBlocks, InsertKeepsTheStoreAndTheCursor) {
  // Each row holds keys for a fresh "hello big world" and the line they must leave. In the row
  // with the origin after the cursor, the mark stands at the end of the line and the cursor after
  // "hello", so the cut takes " big world": a block may be marked in either direction. With the
  // origin at the cursor the block is empty, and both cut and insert change nothing.
  struct {
    const char* what;
    std::string keys;
    std::string text;
  } cases[] = {
      {"cut", mark_big() + cut_block(), "hello world"},
      {"cut, insert twice", mark_big() + cut_block() + insert_block() + insert_block(), "hello big big world"},
      {"copy, insert at the end", mark_big() + copy_block() + End + insert_block(), "hello big worldbig"},
      {"origin after the cursor", End + AltF4 + Home + right(5) + cut_block(), "hello"},
      {"no block yet", right(6) + insert_block(), "hello big world"},
      {"origin at the cursor", right(6) + AltF4 + cut_block() + insert_block(), "hello big world"},
      {"a block to the middle of a line", Right + AltF4 + right(2) + copy_block() + End + insert_block(),
       "hello big worldel"},
      {"0 leaves the menu", mark_big() + CtrlF4 + "0", "hello big world"},
      {"Esc leaves the menu", mark_big() + CtrlF4 + Esc, "hello big world"},
      {"delete answered N", mark_big() + delete_block() + "n", "hello big world"},
      {"delete answered Y", mark_big() + delete_block() + "y", "hello world"},
  };
  // A new run for every row keeps the store of one case out of the next; the row that inserts with
  // no block yet depends on that.
  for (const auto& c : cases) {
    EditingRun r("CARDS", CardForm{}, {"hello big world"});
    r.edit(c.keys);
    EXPECT_EQ(r.s.text(0), c.text) << c.what;
  }
}

// kNext saves record 1 and opens record 2 in the same editing session. The block was copied, not
// cut, so record 1 must come back whole while record 2 gains "big " at its start.
TEST(EditBlocks, TheStoreLastsFromRecordToRecord) {
  EditingRun r("CARDS", CardForm{}, {"hello big world", "second"});
  r.edit(mark_big() + copy_block() + kNext + insert_block() + kEnd);
  EXPECT_EQ(r.saved(1), "hello big world");
  EXPECT_EQ(r.saved(2), "big second");
}

TEST(EditBlocks, TheDeleteQuestionAndTheMenuAreShown) {
  EditingRun r("CARDS", CardForm{}, {"hello big world"});
  r.edit(mark_big() + CtrlF4);
  const std::string menu = "1 Cut Block   2 Copy Block   3 Delete Block   4 Insert Block:   0";
  EXPECT_EQ(r.s.text(23), menu);
  // Columns on the screen count from zero, so the last character of the menu line is at its length
  // less one. That is the 0, the choice offered when the menu opens.
  EXPECT_EQ(r.s.screen().cursor_column(), static_cast<int>(menu.size()) - 1) << "on the 0";
  EditingRun q("CARDS", CardForm{}, {"hello big world"});
  // The keys end at the question, with neither Y nor N given, so that it is still on the screen to
  // be read.
  q.edit(mark_big() + delete_block());
  EXPECT_EQ(q.s.text(24), "Delete block? (Y/N)");
}

// The block runs over the separator between Name and Street. Deleting it takes "Lovelace" from the
// first field and "London " from the second, but the separator has to stay: without it "Road"
// would move up into Name and "UK" into Street.
TEST(EditBlocks, ABlockAcrossAFieldEndDeletedLeavesBothFields) {
  const CardForm people{false, 512, {"Name", "Street", "Country"}, 1};
  EditingRun r("PEOPLE", people, {"Ada Lovelace\x12\rLondon Road\x12\rUK"});
  // From after "Ada " in the first field to before "Road" in the second.
  r.edit(right(4) + AltF4 + Down + Home + right(7) + delete_block() + "y" + kEnd);
  EXPECT_EQ(r.saved(), "Ada \x12\rRoad\x12\rUK");
  EditingRun shown("PEOPLE", people, {"Ada Lovelace\x12\rLondon Road\x12\rUK"});
  shown.edit(right(4) + AltF4 + Down + Home + right(7) + delete_block() + "y");
  // The name is qualified because the local variable shown hides the function of that name. The
  // blank left after "Ada" cannot be seen in this line; the saved text above is what proves that
  // it is kept.
  EXPECT_EQ(testing::shown(shown.s, 0), "Name      Ada");
  EXPECT_EQ(testing::shown(shown.s, 1), "Street    Road");
  EXPECT_EQ(testing::shown(shown.s, 2), "Country   UK");
}

TEST(EditBlocks, InsertAfterAParagraphsEndGoesWhereTheCursorStands) {
  // "here." copied from the end of line 0; the cursor then stands in column
  // 27 of line 1, past the end of "abc".
  const std::string keys = "Long first paragraph line here.\rabc\rdef" + Up + Up + End + AltF4 +
                           std::string(Left + Left + Left + Left + Left) + copy_block() + Down +
                           insert_block();
  EditingRun r("CARDS", CardForm{});
  // The second argument answers the record prompt. A bare Enter takes the number offered, which in
  // an empty file is the new record 1.
  r.edit(keys, "\r");
  // The five characters land directly after "abc", with no blanks added to reach the column where
  // the cursor stood.
  EXPECT_EQ(r.s.text(1), "abchere.\x11");
  EXPECT_EQ(r.s.text(2), "def");
  EditingRun saved("CARDS", CardForm{});
  saved.edit(keys + kEnd, "\r");
  EXPECT_EQ(saved.saved(), "Long first paragraph line here.\rabchere.\rdef");
}

// Words of six characters and a blank, cut to the length.
std::string words(std::size_t length) {
  std::string text;
  // The letters run from a to t and then start over. A word and its blank take seven places, so
  // words(76) is ten words with their blanks and the whole word "kkkkkk".
  for (int i = 0; text.size() < length; ++i) text += std::string(6, static_cast<char>('a' + i % 20)) + ' ';
  text.resize(length);
  return text;
}

TEST(EditBlocks, AParagraphEndInTheMarginColumnIsCopied) {
  // One character typed at the end of 76 puts the paragraph end in column
  // 77, the right margin's.
  const std::string line = words(76);
  const std::string keys = End + "x" + Home + AltF4 + Down + Home + copy_block() + End + insert_block();
  EditingRun r("CARDS", CardForm{}, {line + "\rnext"});
  r.edit(keys);
  // Laid out again, each paragraph end wraps the word before it down.
  EXPECT_EQ(r.s.text(1), "kkkkkkx\x11");
  EXPECT_EQ(r.s.text(2).substr(0, 10), "nextaaaaaa");
  EXPECT_EQ(r.s.text(3), "kkkkkkx\x11") << "the paragraph end came with the block";
  EditingRun saved("CARDS", CardForm{}, {line + "\rnext"});
  saved.edit(keys + kEnd);
  // The wrapping seen on the screen leaves no trace in the record: the text is saved with its
  // paragraph ends alone.
  EXPECT_EQ(saved.saved(), line + "x\rnext" + line + "x\r");
}

// The text has 4790 characters in a record of 4800, so a block of 20 cannot go in whole. Its first
// 8 characters are inserted, the rest is dropped, and a message gives both numbers.
TEST(EditBlocks, ABlockCutToTheRoomLeftSaysSo) {
  const std::string text = words(4790);
  const std::string keys = AltF4 + right(20) + copy_block() + PgDn + End + insert_block();
  EditingRun r("CARDS", CardForm{false, 4800, {}, 1}, {text});
  r.edit(keys);
  EXPECT_EQ(r.s.text(23), "Block cut to fit the record: 8 of its 20 characters inserted.");
  EXPECT_EQ(r.s.text(24), "Press <Enter> to continue");
  EditingRun saved("CARDS", CardForm{false, 4800, {}, 1}, {text});
  // The Enter in front of kEnd answers the message; without it the message would still be waiting
  // when the keys for saving arrive.
  saved.edit(keys + "\r" + kEnd);
  EXPECT_EQ(saved.saved(), text + text.substr(0, 8));
}

TEST(EditBlocks, AFileWithFieldsTakesNoSeparatorFromABlock) {
  // Copied in a file without fields, where byte 18 is a character.
  Scenario s;
  const CardForm people{false, 512, {"Name", "Town"}, 1};
  // The literal is split because a "b" directly after \x12 would be read as one more hex digit of
  // the escape.
  place(s, "ONE", prepared_file("ONE", CardForm{}, {"a\x12" "b"}));
  place(s, "TWO", prepared_file("TWO", people, {"Ada\x12\rLondon"}));
  const std::string keys = kPastTitle + "FO" "ONE\r" "TWO\r" + Esc + "I1" "I2" + Esc + "E1" "1\r" + AltF4 +
                           End + copy_block() + kEnd + Esc + "E2" "1\r" + End + insert_block();
  s.run(keys);
  EXPECT_EQ(s.text(23), "The block's field separators were left out: this file has fields.");
  EXPECT_EQ(shown(s, 0), "Name      Adaab");
  EXPECT_EQ(shown(s, 1), "Town      London");
  Scenario saved;
  place(saved, "ONE", prepared_file("ONE", CardForm{}, {"a\x12" "b"}));
  place(saved, "TWO", prepared_file("TWO", people, {"Ada\x12\rLondon"}));
  saved.run(keys + "\r" + kEnd);
  // One separator remains, the file's own. Had the block's byte 18 gone in as well, "b" would have
  // become the Town and "London" would have slid past the last field.
  EXPECT_EQ(fixed_record(saved.dir().read("TWO.FYL"), 1), "Adaab\n\x12\rLondon\n");
}

TEST(EditMargins, ARightMarginNotRightOfTheLeftIsRefused) {
  EditingRun r("CARDS", CardForm{}, {"some words"});
  // A right margin of 10 with a left margin of 20 rings the bell once, and the dialog stays open
  // with both typed values on show.
  r.edit(ShiftF8 + "20\r" "10\r");
  EXPECT_EQ(r.s.platform().bells(), 1);
  EXPECT_EQ(r.s.text(23), "Left margin 20        Right Margin 10") << "asked again";
  EditingRun saved("CARDS", CardForm{}, {"some words"});
  // After the refusal 60 is taken as the right margin, so the left margin need not be typed again.
  // The prefix counts from zero: 20 and 60 are stored as 19 (\x13) and 59 (\x3b).
  saved.edit(ShiftF8 + "20\r" "10\r" "60\r" + kEnd);
  EXPECT_EQ(saved.saved(), "\x05\x13\x3b" "some words");
}

TEST(EditMargins, TheDialogShowsTheMarginInForce) {
  // The record's own right margin, 90, is past the layout's reach: 78 holds.
  EditingRun r("CARDS", CardForm{}, {"\x05\x05\x5a" "some words"});
  r.edit(ShiftF8);
  EXPECT_EQ(r.s.text(23), "Left margin 6         Right Margin 79");
  // Two bare Enters accept the values shown. The margin in force is then written into the record,
  // so the stored 90 (\x5a) becomes 78 (\x4e).
  EditingRun taken("CARDS", CardForm{}, {"\x05\x05\x5a" "some words"});
  taken.edit(ShiftF8 + "\r" "\r" + kEnd);
  EXPECT_EQ(taken.s.platform().bells(), 0);
  EXPECT_EQ(taken.saved(), "\x05\x05\x4e" "some words");
}

TEST(EditMargins, TheDialogShowsTheMarginsCountedFromOne) {
  EditingRun r("CARDS", CardForm{}, {"some words"});
  r.edit(ShiftF8);
  EXPECT_EQ(r.s.text(23), "Left margin 1         Right Margin 78");
  // "Left margin " takes columns 0 to 11, so the cursor waits on the first digit of the left
  // margin.
  EXPECT_EQ(r.s.screen().cursor_column(), 12);
}

TEST(EditMargins, ARecordKeepsItsOwnMarginsInItsPrefix) {
  const std::string text = "a record with margins of its own, narrower than the file has them";
  EditingRun r("CARDS", CardForm{}, {text});
  r.edit(ShiftF8 + "6\r" "30\r");
  EXPECT_EQ(shown(r.s, 0), "     a record with margins");
  EXPECT_EQ(shown(r.s, 1), "     of its own, narrower");
  EXPECT_EQ(r.line_col(), "Line   1  Col   6");

  EditingRun saved("CARDS", CardForm{}, {text});
  // "1\r" after kEnd opens the saved record again. The lines seen afterwards are therefore laid
  // out from the margins read out of the file, not from those still held by the dialog.
  saved.edit(ShiftF8 + "6\r" "30\r" + kEnd + "1\r");
  EXPECT_EQ(saved.saved().substr(0, 3), "\x05\x05\x1d") << "left 5, right 29";
  EXPECT_EQ(saved.saved().substr(3), text);
  EXPECT_EQ(shown(saved.s, 1), "     of its own, narrower") << "laid out again with its own margins";
}

TEST(EditMargins, EscLeavesTheMarginsAsTheyWere) {
  EditingRun r("CARDS", CardForm{}, {"some words"});
  // The left margin has already been answered when Esc comes, yet nothing of it may reach the
  // record: a prefix would show as three extra bytes before the text.
  r.edit(ShiftF8 + "6\r" + Esc + Esc + kEnd);
  EXPECT_EQ(r.saved(), "some words") << "no prefix";
  EXPECT_EQ(r.s.text(23), "Edit Record: 2");
}

}  // namespace
}  // namespace fylo::testing
