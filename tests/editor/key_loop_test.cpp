// The key loop and the line editor on their own: the key queue, the
// pull-up test, the Alt-digit keys, and the paths where a line cannot be
// opened or a text has grown past what a file stores.
#include "editor/key_loop.h"

#include <gtest/gtest.h>

#include "editor/edit_record.h"
#include "editor/line_editor.h"
#include "editor_fixture.h"

namespace fylo::editor {
namespace {

using namespace fylo::editor::testing;
using namespace fylo::console::keys;
using console::RunEnded;

// Runs the editor on a text until the keys run out; the lines, the screen
// and the record buffer are left as the last key left them.
struct KeyLoopTest : EditorFixture {
  KeyLoopTest() { slot.record_size = 4800; }
  // The outcome, or 0 when the keys ran out first.
  char edit(std::string_view text, const std::string& keys) {
    load(text);
    platform.add_keys(keys);
    try {
      return edit_record(context, files, 1);
    } catch (const RunEnded&) {
      return 0;
    }
  }
};

TEST(KeyQueue, ReadsASequenceInTheOrderQueuedAndHoldsNine) {
  KeyQueue q;
  q.queue({0, 75, 0, 83});
  std::vector<int> read;
  while (!q.empty()) read.push_back(q.pop());
  EXPECT_EQ(read, (std::vector<int>{0, 75, 0, 83}));
  for (int i = 0; i < 12; ++i) q.queue({' '});
  int held = 0;
  for (; !q.empty(); q.pop()) ++held;
  EXPECT_EQ(held, 9);
}

// Line i as "text~" ('~' a soft, '|' a hard line end) between margins 0 and 10.
void put(LineBuffer& lines, int i, std::string_view text, bool field_start = false) {
  lines[i].clear(Margins{0, 10});
  for (std::size_t c = 0; c < text.size(); ++c)
    lines[i].text[c] = text[c] == '~' ? 10 : text[c] == '|' ? 13 : static_cast<std::uint8_t>(text[c]);
  lines[i].field_start = field_start ? 'Y' : 'N';
}

TEST(PullUp, TheNextLinesFirstWordMustFitTheRoomLeft) {
  struct {
    const char* line;
    const char* next;
    bool next_starts_field;
    bool fits;
  } cases[] = {
      {"abc de~", "xy more~", false, true},     // 4 columns left, a word of 2
      {"abc de~", "xyzw more~", false, false},  // a word as long as the room
      {"abc de|", "xy~", false, false},         // a paragraph end is not pulled up to
      {"abc de~", "xy~", true, false},          // nor is the next field
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.next);
    LineBuffer lines;
    put(lines, 0, c.line);
    put(lines, 1, c.next, c.next_starts_field);
    EXPECT_EQ(next_word_fits(lines, 0), c.fits);
  }
}

TEST(AltDigits, StandForTheKeysOfTheirTable) {
  const int expected[] = {59, 84, 63, 0, 95, 103, 93, 68, 97, 107, 0, 65};
  for (int i = 0; i < 12; ++i) EXPECT_EQ(map_alt_digit(120 + i), expected[i]) << i;
  EXPECT_EQ(map_alt_digit(72), 72);
  EXPECT_EQ(map_alt_digit(132), 132);
}

TEST_F(KeyLoopTest, AWrapOrEnterWithNoLineLeftIsRefusedAndChangesNothing) {
  // 66 paragraphs and a last line of 70 characters: the buffer has no free line.
  const std::string full = numbered_lines(66) + std::string(70, 'z');
  for (const std::string& keys : {PgDn + End + "\r", PgDn + End + "123456z"}) {
    SCOPED_TRACE(keys);
    EXPECT_EQ(edit(full, keys), 0);
    EXPECT_EQ(text(23), "Not enough empty lines on this page!");
    EXPECT_EQ(text(24), "Press <Enter> to continue");
  }
  EXPECT_EQ(edit(full, PgDn + End + "\r" "\r"), 0);
  EXPECT_EQ(text(21), std::string(70, 'z')) << "no paragraph mark is left on the screen";
  EXPECT_EQ(edit(full, PgDn + End + "\r" "\r" + Esc + "E"), outcome::kEnd);
  EXPECT_EQ(buffer_text(), full + "\n");
  EXPECT_EQ(edit(full, PgDn + End + "123456z" "\r" + Esc + "E"), outcome::kEnd);
  EXPECT_EQ(buffer_text(), full + "123456\n") << "only the character that needed a line is dropped";
}

TEST_F(KeyLoopTest, TypingOverTheEndOfTheLastLineKeepsEveryCharacter) {
  const std::string line = std::string(70, 'a') + " bbbb";  // the line end in column 75
  EXPECT_EQ(edit(line, Ins + End + "XYZ" + Esc + "E"), outcome::kEnd);
  EXPECT_EQ(buffer_text(), std::string(70, 'a') + " \nbbbbXYZ\n");
  EXPECT_EQ(describe(lines)[1], "bbbbXYZ~");
}

TEST_F(KeyLoopTest, TheCursorMarkerCannotBeTyped) {
  EXPECT_EQ(edit("ab", "\x03" + Esc + "E"), outcome::kEnd);
  EXPECT_EQ(buffer_text(), "ab\n");
  EXPECT_EQ(platform.bells(), 1);
}

TEST_F(KeyLoopTest, ATextThatGrewPastTheLongestRecordIsKeptUntilItIsShortened) {
  slot.file_type = storage::file_type::kVlr;
  slot.index_status = 'S';
  std::string long_text;
  while (long_text.size() < kMaxEditedLength - 2) long_text += "word ";
  long_text.resize(kMaxEditedLength - 2);
  // Four characters more, and a re-layout: none of them is cut.
  const std::string grown = PgDn + End + "wxyz" + Ins + Esc + "E";
  EXPECT_EQ(edit(long_text, grown), 0);
  EXPECT_EQ(text(23), "Record too long: 4800 characters, the file holds 4798. Shorten it or Abort.");
  EXPECT_EQ(edit(long_text, grown + "\r" "\b\b\b" + Esc + "E"), outcome::kEnd);
  EXPECT_EQ(buffer_text(), long_text + "w") << "saved whole, without its soft line ends";
}

}  // namespace
}  // namespace fylo::editor
