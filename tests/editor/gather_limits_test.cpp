// What a save holds a record to: the length a file can store, measured
// without cutting, and a block inserted only as far as the record leaves
// room for it.
#include <gtest/gtest.h>

#include "editor/gather.h"
#include "editor/record_form.h"
#include "editor_test_support.h"
#include "storage/file_slot.h"

namespace fylo::editor {
namespace {

using namespace fylo::editor::testing;

TEST(GatheredLength, CountsTheSoftLineEndsOnlyWhileTheyFit) {
  auto text = record("some words that wrap onto a second line");
  LineBuffer lines;
  layout_record(plain_form(0, 20), text, lines, 0);
  const std::size_t plain = std::string("some words that wrap onto a second line").size();
  // Two lines wrapped, and the soft line end after the text.
  EXPECT_EQ(gathered_length(plain_form(0, 20), lines, 100), plain + 3);
  EXPECT_EQ(gathered_length(plain_form(0, 20), lines, plain + 1), plain) << "they go to make it fit";
  EXPECT_EQ(gathered_length(plain_form(0, 20), lines, plain - 1), plain) << "nothing is cut";

  std::vector<std::uint8_t> out(plain + 1);
  EXPECT_EQ(gather_record(plain_form(0, 20), 'N', out, lines, {}, {}, plain), plain);
  EXPECT_EQ(text_of(out), "some words that wrap onto a second line");
}

TEST(GatheredLength, TheMarginPrefixCounts) {
  auto text = record("\x05\x02\x14" "abc");
  LineBuffer lines;
  layout_record(plain_form(), text, lines, 0);
  EXPECT_EQ(gathered_length(plain_form(), lines, 100), 3u + 3u + 1u);
}

TEST(GatherInsertion, ABlockNeverPushesTheRecordsEndOff) {
  const std::string own(4790, 'r');
  auto text = record(own, 5001);
  LineBuffer lines;
  layout_record(plain_form(), text, lines, 0);
  const std::string block(100, 'b');
  const std::vector<std::uint8_t> insertion(block.begin(), block.end());
  std::vector<std::uint8_t> out(16384);
  const std::size_t n = gather_record(plain_form(), 'N', out, lines, {0, 0}, insertion, out.size() - 1);
  const std::string gathered = without(as_string(out, n), '\n');
  EXPECT_EQ(gathered, std::string(8, 'b') + own) << "the block gets the room that is left";
  EXPECT_LE(n, kMaxEditedLength + 100);
}

TEST(RecordForm, AFixedLengthFileHoldsItsRecordSize) {
  storage::FileSlot slot;
  slot.record_size = 512;
  EXPECT_EQ(record_form_from_slot(slot).max_characters, 512u);
  slot.record_size = 4800;
  EXPECT_EQ(record_form_from_slot(slot).max_characters, kMaxEditedLength);
  slot.file_type = storage::file_type::kVlr;
  slot.record_size = 32;  // the minimum a VLR record takes on the disk
  EXPECT_EQ(record_form_from_slot(slot).max_characters, kMaxEditedLength);
}

}  // namespace
}  // namespace fylo::editor
