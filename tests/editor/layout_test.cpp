// Laying record texts out and gathering them back: text in, lines out, text back.
#include "editor/layout.h"

#include <gtest/gtest.h>

#include "editor/gather.h"
#include "editor_test_support.h"

namespace fylo::editor {
namespace {

using namespace fylo::editor::testing;

// Each test lays a record's text out into a LineBuffer with layout_record, compares the lines, and
// often gathers them back into text. In the expected lines ~ stands for a soft line end, | for a
// hard one and <end> for the end-of-text line; in gathered text the same ends are \n and \r. The
// layout may add to the text it is given, so the tests build a fresh buffer with record() for each
// case. The Gather tests call gather_record directly to set the mode, the cursor, a pending
// insertion and the space for the result.
const std::string k40a(40, 'a');
const std::string k35b(35, 'b');

// The field lines holds what describe() makes of the buffer, with a field's name in brackets
// before its text. The field gathered is the text after one trip, which differs from text wherever
// soft ends, separators or the margin prefix were changed.
struct Case {
  const char* name;
  RecordForm form;
  std::string text;
  std::vector<std::string> lines;
  std::string gathered;
};

TEST(Layout, LaysOutAndGathersBack) {
  const RecordForm three = fields_form({"Name", "Address", "City"});
  // Lines hold right minus left margin characters: with margins 5 and 14 that is nine, so "abc def
  // " stays and "ghi" wraps. Texts with a zero byte are given an explicit length, since the
  // literal would otherwise end there. Literals are split after a hex escape because letters such
  // as b or d would be read as more hex digits.
  const Case cases[] = {
      {"three letters", plain_form(), "abc", {"abc~", "<end>"}, "abc\n"},
      {"empty text", plain_form(), "", {"~", "<end>"}, "\n"},
      {"long word cut at the right margin", plain_form(0, 10), "abcdefghijklmno",
       {"abcdefghij~", "klmno~", "<end>"}, "abcdefghij\nklmno\n"},
      {"wrap at the last blank, in column 40", plain_form(),
       k40a + " " + k35b + "X", {k40a + " ~", k35b + "X~", "<end>"},
       k40a + " \n" + k35b + "X\n"},
      {"a blank as the last character of a full line", plain_form(0, 10), "abcdefghi jk",
       {"abcdefghi ~", "jk~", "<end>"}, "abcdefghi \njk\n"},
      {"old soft line ends are ignored", plain_form(), "ab\ncd\n", {"abcd~", "<end>"},
       "abcd\n"},
      {"paragraph break", plain_form(), "a\rb", {"a|", "b~", "<end>"}, "a\rb\n"},
      {"attribute codes take a column each", plain_form(0, 12),
       "\x95" "bold\xA2 \x97" "under\xA3",
       {"\x95" "bold\xA2 ~", "\x97" "under\xA3~", "<end>"},
       "\x95" "bold\xA2 \n\x97" "under\xA3\n"},
      {"a separator is a character without fields", plain_form(), "a\x12\rb",
       {"a\x12|", "b~", "<end>"}, "a\x12\rb\n"},
      {"three fields, x alone", three, "x",
       {"[Name]x~", "[Address]~", "[City]~", "<end>"}, "x\n\x12\r\n\x12\r\n"},
      {"five separators on three fields", three, "a\x12\rb\x12\rc\x12\rd\x12\re",
       {"[Name]a~", "[Address]b~", "[City]cde~", "<end>"}, "a\n\x12\rb\n\x12\rcde\n"},
      {"a separator without its 13", three, "a\x12" "b\x12\r\rc",
       {"[Name]a~", "[Address]b~", "[City]|", "c~", "<end>"}, "a\n\x12\rb\n\x12\r\rc\n"},
      {"own margins, gathered with the prefix", plain_form(), "\x05\x05\x0e" "abc def ghi",
       {"abc def ~", "ghi~", "<end>"}, "\x05\x05\x0e" "abc def \nghi\n"},
      {"a prefix equal to the file's margins is dropped", plain_form(), std::string("\x05\x00\x4c" "abc", 6),
       {"abc~", "<end>"}, "abc\n"},
      {"margins out of range become 0 and 78", plain_form(), "\x05\x50\x05" "abc",
       {"abc~", "<end>"}, "\x05\xff\x4e" "abc\n"},  // left margin 0 is stored as 255
      {"a right margin not past the left one becomes 78", plain_form(), "\x05\x3c\x14" "abc",
       {"abc~", "<end>"}, "\x05\x3c\x4e" "abc\n"},
      {"a file with fields gets a prefix only for its right margin", three,
       "\x05\x09\x4c" "x\x12\ry\x12\rz", {"[Name]x~", "[Address]y~", "[City]z~", "<end>"},
       "x\n\x12\ry\n\x12\rz\n"},
      {"a file with fields and its own right margin", three, "\x05\x02\x28" "x",
       {"[Name]x~", "[Address]~", "[City]~", "<end>"}, "\x05\x0a\x28" "x\n\x12\r\n\x12\r\n"},
      {"a text that begins with a 5 keeps its prefix", plain_form(),
       std::string("\x05\x00\x4c\x05" "xy", 6), {"\x05" "xy~", "<end>"},
       "\x05\xff\x4c\x05" "xy\n"},
      {"a byte 5 at the start of a line is text", plain_form(), "a\r\x05" "b",
       {"a|", "\x05" "b~", "<end>"}, "a\r\x05" "b\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto text = record(c.text);
    LineBuffer lines;
    layout_record(c.form, text, lines, 0);
    EXPECT_EQ(describe(lines), c.lines);
    EXPECT_EQ(gather_all(c.form, lines), c.gathered);
  }
}

// The layout writes into the record's own text as well as into the lines: of three fields the text
// holds one, so two separators are appended to it.
TEST(Layout, FieldsTheRecordLacksAreAddedToItsText) {
  const RecordForm three = fields_form({"Name", "Address", "City"});
  auto text = record("x");
  LineBuffer lines;
  layout_record(three, text, lines, 0);
  EXPECT_EQ(text_of(text), "x\x12\r\x12\r");
  // Gathered, it is the same text with the soft line ends of its lines.
  EXPECT_EQ(without(gather_all(three, lines), '\n'), "x\x12\r\x12\r");
}

TEST(Layout, FieldNamesStandInColumnsZeroToEight) {
  const RecordForm form = fields_form({"Postcode", "A"});
  auto text = record("x\x12\ry");
  LineBuffer lines;
  layout_record(form, text, lines, 0);
  // Eight letters, two zero bytes in columns 8 and 9, then the text from column 10. The length 11
  // keeps the zeros in the compared string.
  EXPECT_EQ(std::string(lines[0].text.begin(), lines[0].text.begin() + 11),
            std::string("Postcode\0\0x", 11));
  EXPECT_EQ(lines[1].text[0], 'A');
  EXPECT_EQ(lines[0].left_margin, 10);
  EXPECT_EQ(lines[2].field_start, 'N');
}

TEST(Layout, EveryLineCarriesTheMarginsInEffect) {
  auto text = record("\x05\x04\x14" "one two three four five six");
  LineBuffer lines;
  layout_record(plain_form(), text, lines, 0);
  // The prefix bytes 4 and 0x14 are margins 4 and 20, so a line holds 16 characters: "one two
  // three " takes 14 and "four" no longer fits.
  EXPECT_EQ(lines.margins, (Margins{4, 20}));
  for (int i : {0, 1, 66}) {
    EXPECT_EQ(lines[i].left_margin, 4);
    EXPECT_EQ(lines[i].right_margin, 20);
  }
  EXPECT_EQ(describe(lines), (std::vector<std::string>{"one two three ~", "four five six~", "<end>"}));
}

TEST(Layout, NegativeMarginChoiceKeepsTheMarginsAndSkipsThePrefix) {
  auto text = record("\x05\x04\x14" "abc");
  LineBuffer lines;
  lines.margins = Margins{2, 30};
  layout_record(plain_form(), text, lines, -1);
  EXPECT_EQ(lines.margins, (Margins{2, 30}));
  // The text starts at left margin 2. The three prefix bytes are passed over although their
  // margins 4 and 20 are not used.
  EXPECT_EQ(lines[0].text[2], 'a');
  // The prefix is written from the buffer's margins, 2 and 30, and not from those the record came
  // with.
  EXPECT_EQ(gather_all(plain_form(), lines), "\x05\x02\x1e" "abc\n");
}

TEST(Layout, FindsTheCursorMarker) {
  struct {
    std::string text;
    CursorPosition found;
  } cases[] = {
      {"abc", {0, 0}},
      {"ab\x03" "c", {0, 2}},
      {"a\rb\x03", {1, 1}},
      // The marker's word wraps to the next line and the cursor goes with it.
      {"abcdef gh\x03ij", {1, 2}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    auto text = record(c.text);
    LineBuffer lines;
    EXPECT_EQ(layout_record(plain_form(0, 10), text, lines, 0), c.found);
    EXPECT_EQ(without(gather_all(plain_form(0, 10), lines), '\n'), without(c.text, '\x03'));
  }
}

TEST(Gather, WritesTheMarkerAndAPendingInsertionAtTheCursor) {
  auto text = record("abc def");
  LineBuffer lines;
  layout_record(plain_form(), text, lines, 0);
  std::vector<std::uint8_t> out(storage::kRecordBufferSize);
  const std::string block = "XY";
  const std::vector<std::uint8_t> insertion(block.begin(), block.end());
  // The insertion goes in before the marker, so the cursor ends up behind the inserted text.
  std::size_t n = gather_record(plain_form(), 'C', out, lines, {0, 4}, insertion);
  EXPECT_EQ(as_string(out, n), "abc XY\x03" "def\n");
  // A cursor after the end of its line receives them where the line ends.
  n = gather_record(plain_form(), 'C', out, lines, {0, 12}, insertion);
  EXPECT_EQ(as_string(out, n), "abc defXY\x03\n");
  // Without mode C no marker is written.
  n = gather_record(plain_form(), 'N', out, lines, {0, 4});
  EXPECT_EQ(as_string(out, n), "abc def\n");
}

TEST(Gather, CutsAFiveThousandCharacterTextAt4798) {
  std::string long_text;
  // The numbered words differ from each other, so a stretch lost or doubled in the middle would
  // show in the comparison.
  for (int i = 0; long_text.size() < 5000; ++i) long_text += "word" + std::to_string(i) + ' ';
  long_text.resize(5000);
  auto text = record(long_text, 5001);
  LineBuffer lines;
  layout_record(plain_form(), text, lines, 0);
  std::vector<std::uint8_t> out(storage::kRecordBufferSize);
  const std::size_t n = gather_record(plain_form(), 'N', out, lines, {});
  EXPECT_EQ(n, kMaxEditedLength);
  EXPECT_EQ(out[n], 0);
  // The expected text has no \n in it: at this length the soft line ends are given up, and the
  // limit is spent on the record's own characters.
  EXPECT_EQ(as_string(out, n), long_text.substr(0, kMaxEditedLength));
}

TEST(Gather, KeepsSoftLineEndsWhileTheTextFits) {
  const std::string line75(75, 'a');
  std::string fitting;
  // A line of 75 letters and a blank fills the 76 columns exactly. The text has 59 * 76 + 75 =
  // 4559 characters, and with 60 soft ends it makes 4619, still below the limit of 4798.
  for (int i = 0; i < 60; ++i) fitting += i < 59 ? line75 + ' ' : line75;  // 60 full lines
  auto text = record(fitting);
  LineBuffer lines;
  layout_record(plain_form(), text, lines, 0);
  const std::string gathered = gather_all(plain_form(), lines);
  EXPECT_EQ(std::count(gathered.begin(), gathered.end(), '\n'), 60);
  EXPECT_EQ(without(gathered, '\n'), fitting);
}

TEST(Gather, StopsAtTheSpaceItIsGiven) {
  auto text = record("abcdef");
  LineBuffer lines;
  layout_record(plain_form(), text, lines, 0);
  // Four bytes leave room for three characters and the closing zero. The 0xFF filling proves that
  // the zero was written and not just found there.
  std::vector<std::uint8_t> out(4, 0xFF);
  EXPECT_EQ(gather_record(plain_form(), 'N', out, lines, {}), 3u);
  EXPECT_EQ(as_string(out, 4), std::string("abc\0", 4));
}

}  // namespace
}  // namespace fylo::editor
