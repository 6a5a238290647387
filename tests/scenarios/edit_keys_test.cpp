// The editor's keys in a file without fields, from the main menu: what the
// screen shows after the edge cases of typing, deleting and wrapping, and
// the record text that is saved.
#include <gtest/gtest.h>

#include "edit_scenario.h"

namespace fylo::testing {
namespace {

using namespace edit_keys;

constexpr char kMark = '\x11';  // a paragraph end on the screen

// A file without fields (margins 0 and 77) holding the records; the keys
// run from the editor of record 1 on.
struct KeysRun : EditingRun {
  explicit KeysRun(const std::vector<std::string>& records) : EditingRun("CARDS", CardForm{}, records) {}
};

// Words of six characters and a blank, cut to the length.
std::string words(std::size_t length, char letter = 'a') {
  std::string text;
  for (int i = 0; text.size() < length; ++i) text += std::string(6, static_cast<char>(letter + i % 20)) + ' ';
  text.resize(length);
  return text;
}

TEST(EditKeys, InsertInTheMiddleOfALine) {
  KeysRun r({"abc"});
  r.edit(Right + "x");
  EXPECT_EQ(r.s.text(0), "axbc");
  EXPECT_EQ(r.line_col(), "Line   1  Col   3");
  KeysRun saved({"abc"});
  saved.edit(Right + "x" + kEnd);
  EXPECT_EQ(saved.saved(), "axbc");
}

TEST(EditKeys, OverstrikeAtAParagraphEndSwitchesToInsert) {
  KeysRun r({"one\rtwo"});
  r.edit(Ins);
  EXPECT_EQ(r.mode(), "OVER");
  KeysRun typed({"one\rtwo"});
  typed.edit(Ins + "ON" + End + "XYZ");
  EXPECT_EQ(typed.s.text(0), std::string("ONeXYZ") + kMark) << "typed over, then added";
  EXPECT_EQ(typed.s.text(1), "two");
  EXPECT_EQ(typed.mode(), "    ") << "insert mode stays on";
  KeysRun saved({"one\rtwo"});
  saved.edit(Ins + "ON" + End + "XYZ" + Down + Home + "T" + kEnd);
  EXPECT_EQ(saved.saved(), "ONeXYZ\rTtwo");
}

TEST(EditKeys, TypingAtTheMarginWrapsTheLastWordAndKeepsTheParagraphEnd) {
  const std::string line = words(76);  // up to column 75, the paragraph end in 76
  ASSERT_NE(line.back(), ' ');
  const std::string last_word = line.substr(line.rfind(' ') + 1);
  KeysRun r({line + "\rnext"});
  r.edit(End + "xy");
  EXPECT_EQ(r.s.text(0), line.substr(0, line.rfind(' ')));
  EXPECT_EQ(r.s.text(1), last_word + "xy" + kMark);
  EXPECT_EQ(r.s.text(2), "next");
  EXPECT_EQ(r.line_col(), "Line   2  Col   " + std::to_string(last_word.size() + 3));
  KeysRun saved({line + "\rnext"});
  saved.edit(End + "xy" + kEnd);
  EXPECT_EQ(saved.saved(), line + "xy\rnext");
}

TEST(EditKeys, TypingInsideAFullLineSplitsItUntilTheNextRelayout) {
  const std::string line = words(76);
  KeysRun r({line + "\rnext"});
  r.edit(End + "x" + Home + Right + "Q");
  EXPECT_EQ(r.s.text(0), line.substr(0, 1) + "Q");
  EXPECT_EQ(r.s.text(1), line.substr(1) + "x" + kMark) << "the rest of the line moved below";
  EXPECT_EQ(r.line_col(), "Line   1  Col   3");
  KeysRun flowed({line + "\rnext"});
  flowed.edit(End + "x" + Home + Right + "Q" + Ins);  // leaving insert mode re-lays the record out
  EXPECT_EQ(flowed.s.text(0), line.substr(0, 1) + "Q" + line.substr(1, line.rfind(' ') - 1));
  EXPECT_EQ(flowed.s.text(1), line.substr(line.rfind(' ') + 1) + "x" + kMark);
  EXPECT_EQ(flowed.s.text(2), "next");
  EXPECT_EQ(flowed.mode(), "OVER");
}

TEST(EditKeys, BackspaceAtAParagraphStartJoinsTheParagraphs) {
  KeysRun r({"first\rsecond"});
  r.edit(Down + "\b");
  EXPECT_EQ(r.s.text(0), "firstsecond");
  EXPECT_EQ(r.s.text(1), "");
  EXPECT_EQ(r.line_col(), "Line   1  Col   6");
  KeysRun saved({"first\rsecond"});
  saved.edit(Down + "\b" + kEnd);
  EXPECT_EQ(saved.saved(), "firstsecond");
}

TEST(EditKeys, BackspaceAtTheStartOfAContinuedLineJoinsTheLines) {
  // Eleven words fill line 0 up to the blank in column 76; the next word
  // starts line 1. Backspace there takes that blank away.
  const std::string paragraph = words(120);
  std::string joined = paragraph;
  joined.erase(76, 1);
  KeysRun r({paragraph});
  r.edit(Down + "\b");
  EXPECT_EQ(r.s.text(0), paragraph.substr(0, 69)) << "the joined word is too long for the line";
  EXPECT_EQ(r.s.text(1).substr(0, 19), "kkkkkkllllll mmmmmm");
  EXPECT_EQ(r.line_col(), "Line   2  Col   7") << "the cursor stays before its character";
  KeysRun saved({paragraph});
  saved.edit(Down + "\b" + kEnd);
  EXPECT_EQ(saved.saved(), joined);
}

TEST(EditKeys, DelAtTheLineEndJoinsAndInsideDeletes) {
  KeysRun r({"ab\rcd"});
  r.edit(End + Del + Home + Del + kEnd);
  EXPECT_EQ(r.saved(), "bcd");
}

TEST(EditKeys, TabTypesNineBlanksThatWrapNearTheMargin) {
  KeysRun r({""});
  r.edit(Tab + "x");
  EXPECT_EQ(r.s.text(0), "         x");
  EXPECT_EQ(r.line_col(), "Line   1  Col  11");
  const std::string line = words(70);
  KeysRun wrapped({line});
  wrapped.edit(End + Tab + "y" + kEnd);
  EXPECT_EQ(wrapped.saved(), line + std::string(9, ' ') + "y");
}

TEST(EditKeys, CtrlEnterTypesASeparatorAndAParagraphBreak) {
  KeysRun r({""});
  r.edit("a" + CtrlEnter + "b");
  EXPECT_EQ(r.s.text(0), std::string("a\x12") + kMark);
  EXPECT_EQ(r.s.text(1), "b");
  KeysRun f9({""});
  f9.edit("a" + F9 + "b" + kEnd);
  EXPECT_EQ(f9.saved(), "a\x12\rb");
}

TEST(EditKeys, F6AndF8TypeTheAttributeCodesInTurnAcrossRecords) {
  KeysRun r({"", ""});
  r.edit(F6 + "b" + F6 + F8 + "u" + kNext + F6 + F8 + kEnd);
  EXPECT_EQ(r.saved(1), "\x95" "b\xA2\x97u");
  EXPECT_EQ(r.saved(2), "\x95\xA3") << "the third F6 types bold on again";
}

TEST(EditKeys, AltDigitsStandForTheFunctionKeys) {
  KeysRun next({"one", "two"});
  next.edit("!" + alt_digit(8));
  EXPECT_EQ(next.s.text(0), "two") << "Alt-8 saves and goes on, as F10 does";
  EXPECT_EQ(next.s.text(23).substr(50, 6), "Rec  2");
  EXPECT_EQ(next.saved(1), "!one");

  KeysRun help({"one"});
  help.edit(alt_digit(1));
  EXPECT_EQ(help.s.text(24), "Press <F1> for more commands or <Esc> to continue.");
  KeysRun block({"one"});
  block.edit(Right + alt_digit(0) + alt_digit(9));
  EXPECT_EQ(block.s.text(23), "1 Cut Block   2 Copy Block   3 Delete Block   4 Insert Block:   0");
  KeysRun origin({"one"});
  origin.edit(Right + alt_digit(0));
  EXPECT_EQ(origin.s.text(23).substr(0, 17), "Block origin  1:2");
}

TEST(EditKeys, LeftAtTheMarginOfAContinuedLineGoesToTheEndOfTheLineAbove) {
  const std::string paragraph = words(120);
  KeysRun r({paragraph});
  r.edit(Down + Left);
  // Eleven words fill columns 0-76; the soft line end stands in 77.
  EXPECT_EQ(r.line_col(), "Line   1  Col  78");
}

TEST(EditKeys, OverstrikeWrapKeepsTheFollowingLine) {
  // The first line ends with a blank in column 75: the next word did not fit.
  // Typed over its soft line end, the characters take the places of the
  // next line's first ones; Y at the margin wraps the word down.
  const std::string first = words(75) + " ";
  const std::string paragraph = first + "following words here";
  KeysRun r({paragraph});
  r.edit(Ins + End + "XY");
  EXPECT_EQ(r.s.text(0), first.substr(0, first.size() - 1));
  EXPECT_EQ(r.s.text(1), "XYllowing words here");
  EXPECT_EQ(r.line_col(), "Line   2  Col   3");
  KeysRun saved({paragraph});
  saved.edit(Ins + End + "XY" + "Z" + kEnd);
  EXPECT_EQ(saved.saved(), first + "XYZlowing words here") << "typed over from there";
}

TEST(EditKeys, OverstrikeAtASoftLineEndTypesOverTheNextLine) {
  const std::string paragraph = std::string(60, 'a') + " " + std::string(20, 'b');
  KeysRun r({paragraph});
  r.edit(Ins + End + "XY");
  EXPECT_EQ(r.s.text(0), std::string(60, 'a') + " XY");
  EXPECT_EQ(r.s.text(1), std::string(18, 'b'));
  EXPECT_EQ(r.mode(), "OVER");
  KeysRun saved({paragraph});
  saved.edit(Ins + End + "XY" + kEnd);
  EXPECT_EQ(saved.saved(), std::string(60, 'a') + " XY" + std::string(18, 'b'));
}

TEST(EditKeys, EnterAtTheEndOfAFullLineShowsItsLastWordOnce) {
  // 77 characters fill the line up to the margin: the paragraph end takes
  // the last word down with it.
  const std::string full = std::string(70, 'x') + " abcdef";
  KeysRun r({});
  r.edit(full + "\r" "new", "\r");
  EXPECT_EQ(r.s.text(0), std::string(70, 'x'));
  EXPECT_EQ(r.s.text(1), std::string("abcdef") + kMark);
  EXPECT_EQ(r.s.text(2), "new");
  EXPECT_EQ(r.line_col(), "Line   3  Col   4");
  KeysRun saved({});
  saved.edit(full + "\r" "new" + kEnd, "\r");
  EXPECT_EQ(saved.saved(), full + "\rnew");
}

TEST(EditKeys, LinesPagesAndTheTopAndBottom) {
  std::string text;
  for (int i = 1; i <= 30; ++i) text += "paragraph " + std::to_string(i) + "\r";
  KeysRun r({text});
  r.edit(PgDn);
  EXPECT_EQ(r.s.text(20), std::string("paragraph 30") + kMark);
  EXPECT_EQ(r.s.text(21), "") << "the empty line after the last paragraph end";
  EXPECT_EQ(r.line_col(), "Line  31  Col   1");
  KeysRun top({text});
  top.edit(PgDn + PgUp + Down + Down + End + "!" + Up + "?" + kEnd);
  EXPECT_EQ(top.saved().substr(0, 27), "paragraph 1\rparagraph 2?\rpa") << "Up keeps the column";
}

}  // namespace
}  // namespace fylo::testing
