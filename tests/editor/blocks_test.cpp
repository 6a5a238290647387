// Copying and clearing blocks of lines, on their own.
#include "editor/blocks.h"

#include <gtest/gtest.h>

#include "editor_test_support.h"

namespace fylo::editor {
namespace {

using namespace fylo::editor::testing;

// The stored text ends at its first zero byte; what lies behind it is left out.
std::string store_text(const BlockStore& store) {
  return std::string(store.text.begin(), std::find(store.text.begin(), store.text.end(), 0));
}

// Lines are compared first, and columns decide only when both positions are on one line, as in the
// last check.
TEST(BlockRange, RunsFromTheEarlierPositionWhicheverIsTheOrigin) {
  const BlockRange forward = block_range({1, 4}, {3, 2});
  const BlockRange backward = block_range({3, 2}, {1, 4});
  EXPECT_EQ(forward.start, (CursorPosition{1, 4}));
  EXPECT_EQ(forward.end, (CursorPosition{3, 2}));
  EXPECT_EQ(backward.start, forward.start);
  EXPECT_EQ(backward.end, forward.end);
  EXPECT_EQ(block_range({2, 9}, {2, 3}).start, (CursorPosition{2, 3}));
}

// At 12 columns the second paragraph wraps after "one ". The copy keeps the two kinds of line end
// apart: a paragraph's end is copied as \r and a wrapped line's as \n.
TEST(CopyBlock, TakesTheTextOfItsLinesWithTheirLineEnds) {
  auto text = record("first para\rsecond one here");
  LineBuffer lines;
  layout_record(plain_form(0, 12), text, lines, 0);
  ASSERT_EQ(describe(lines), (std::vector<std::string>{"first para|", "second one ~", "here~", "<end>"}));
  struct {
    BlockRange range;
    std::string copied;
  } cases[] = {
      {{{0, 6}, {0, 10}}, "para"},              // the end position is not part of the block
      {{{0, 6}, {1, 3}}, "para\rsec"},
      {{{0, 6}, {2, 2}}, "para\rsecond one \nhe"},
      {{{1, 2}, {1, 2}}, ""},                   // origin and cursor together
      {{{2, 0}, {6, 0}}, "here\n"},             // it stops at the end of the text
  };
  for (const auto& c : cases) {
    BlockStore store;
    EXPECT_EQ(copy_block(lines, c.range, store), c.copied.size()) << c.copied;
    EXPECT_EQ(store_text(store), c.copied);
  }
}

TEST(CopyBlock, LeavesTheFieldNamesOutAndStopsAtTheLongestText) {
  auto text = record("Ada\x12\rLondon");
  LineBuffer lines;
  layout_record(fields_form({"Name", "City"}), text, lines, 0);
  BlockStore store;
  // Text starts at column 10, behind the field names, so an end at column 13 takes "Lon". The
  // separator between the fields is copied as a plain \n.
  copy_block(lines, {{0, 0}, {1, 13}}, store);
  EXPECT_EQ(store_text(store), "Ada\nLon");

  std::string long_text;
  // The text has to be longer than the limit, or the copy would end with the text and the limit
  // would go untested.
  for (int i = 0; long_text.size() < 5200; ++i) long_text += "w" + std::to_string(i) + ' ';
  auto big = record(long_text, 6000);
  LineBuffer full;
  layout_record(plain_form(), big, full, 0);
  EXPECT_EQ(copy_block(full, {{0, 0}, {kLastLine, 79}}, store), kMaxEditedLength);
  // The closing zero comes after the longest text, so the store has room for one byte more than
  // the limit.
  EXPECT_EQ(store.text[kMaxEditedLength], 0);
}

TEST(ClearBlock, ZeroesTheColumnsAndKeepsTheFieldStarts) {
  auto text = record("Ada Lovelace\x12\rLondon Road\x12\rUK");
  const RecordForm form = fields_form({"Name", "Street", "Country"});
  LineBuffer lines;
  layout_record(form, text, lines, 0);
  // The block begins at the L of "Lovelace" and ends just before the R of "Road". "London" and its
  // blank go as well, and the zeroed columns add nothing to the gathered text.
  clear_block(lines, {{0, 14}, {1, 17}});
  // Were this mark cleared with the text, "Road" would no longer begin the second field and would
  // run into the first.
  EXPECT_TRUE(lines[1].starts_field());
  EXPECT_EQ(gather_all(form, lines), "Ada \x12\rRoad\n\x12\rUK\n");
}

}  // namespace
}  // namespace fylo::editor
