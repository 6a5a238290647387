// VLR card files made by hand: records through the index by number, in file
// order without it, kept in place when they fit and moved when they grow.
#include <gtest/gtest.h>

#include "storage/byte_coding.h"
#include "storage/storage_messages.h"
#include "storage_test_support.h"

namespace fylo::storage {
namespace {

using testing::Bytes;
using namespace std::literals;

// Runs CardFiles against a small card file and index built byte by byte, so the expected offsets
// come from the fixture and not from the code being tested. SetUp writes both files,
// open_card_file loads them into a slot, and text passes in and out through the one record buffer,
// which set_record fills and record_text reads. The write tests compare the bytes on disk and,
// where the write succeeds, also read the record back. Tests that need other sizes write their own
// files and open them in another slot.
constexpr std::size_t kBlock = 608;

class VlrRecordsTest : public testing::StorageTest {
 protected:
  void SetUp() override {
    testing::HeaderValues values;
    values.file_type = 1;
    values.record_size = "   10";
    Bytes source = testing::make_header(values);
    auto put = [&](std::string_view stored) { source.insert(source.end(), stored.begin(), stored.end()); };
    put("alpha\0\0\0\0\0"sv);               // 256, 10 bytes: padded to the minimum
    put("\0\0\0"sv);                        // 266, an old copy blanked
    put("a longer second record\0"sv);      // 269, 23 bytes
    put("third\0\0\0\0\0"sv);               // 292, 10 bytes
    // The lengths add up to 256 + 10 + 3 + 23 + 10 = 302, the end of file that the tests below
    // count from.
    testing::write_file(path("CARDS.FYL"), source);
    // A header block, then one data block of 16 places (6 bytes each) and 512 zero signature
    // bytes, 608 in all. Record n sits at position n, so position 0 gets a dummy place; positions
    // 4 to 15 are filled with -1.
    testing::write_file(path("CARDS.MAP"),
                        testing::concat({testing::make_index_header(1, 1, kBlock),
                                         testing::make_place_block(16, {{0, 0}, {256, 10}, {269, 23}, {292, 10}})}));
  }

  // Reads the index file itself, so a place changed only in memory would not pass. The 16
  // four-byte offsets come before the two-byte lengths, which therefore start at 64: position 2
  // has its offset at 8 and its length at 68.
  std::pair<std::int32_t, std::int32_t> place_on_disk(int position) {
    const Bytes index = testing::read_file(path("CARDS.MAP"));
    const auto block = std::span(index).subspan(kBlock, kBlock);
    return {decode_fixed32(block, 4 * static_cast<std::size_t>(position)),
            decode_fixed16(block, 64 + 2 * static_cast<std::size_t>(position))};
  }
};

TEST_F(VlrRecordsTest, ReadsRecordsThroughTheIndex) {
  open_card_file(1, "CARDS.FYL", "CARDS.MAP");
  EXPECT_EQ(files.slot(1).record_count, 3);
  EXPECT_EQ(files.record_count(1), 3);
  const char* expected[] = {"alpha", "a longer second record", "third"};
  for (int n = 1; n <= 3; ++n) {
    (void)files.read_record(1, n);
    EXPECT_EQ(record_text(), expected[n - 1]) << n;
  }
  // A known text in the buffer shows that a read which finds no record leaves the buffer alone.
  set_record("kept");
  EXPECT_EQ(files.read_record(1, 4).status.kind(), Failure::kNoRecord) << "no record at position 4";
  EXPECT_EQ(record_text(), "kept");
}

TEST_F(VlrRecordsTest, ReadsInFileOrderWithoutTheIndex) {
  open_card_file(1, "CARDS.FYL");
  // Without an index the count is an estimate from the file size: 46 / 10 gives 4, although only
  // three records are there.
  EXPECT_EQ(files.record_count(1), (302 - 256) / 10);
  // A from of -1 goes on after the previous read. The result counts the text and one zero byte but
  // no padding, so "alpha" gives 6 although it takes up 10 bytes, and the empty read at the end
  // still gives 1.
  struct {
    std::int64_t from;
    std::string text;
    std::int64_t position;
    int result;
  } steps[] = {
      {256, "alpha", 256, 6}, {-1, "a longer second record", 269, 23}, {-1, "third", 292, 6}, {-1, "", 302, 1},
  };
  ReadResult read;
  for (const auto& s : steps) {
    read = files.read_record(1, static_cast<std::int32_t>(s.from));
    EXPECT_EQ(read.length, static_cast<std::size_t>(s.result)) << s.text;
    EXPECT_EQ(record_text(), s.text);
    EXPECT_EQ(read.position, s.position) << s.text;
  }
  EXPECT_TRUE(read.end_of_file);
  read = files.read_record(1, 262);
  EXPECT_EQ(record_text(), "a longer second record") << "zero bytes in front are skipped";
  EXPECT_FALSE(read.end_of_file);
}

TEST_F(VlrRecordsTest, AShorterRecordKeepsItsPlaceAndLength) {
  open_card_file(1, "CARDS.FYL", "CARDS.MAP");
  set_record("short");
  EXPECT_TRUE(files.write_record(1, 2).ok());
  const Bytes file = testing::read_file(path("CARDS.FYL"));
  EXPECT_EQ(file.size(), 302u);
  EXPECT_EQ(Bytes(file.begin() + 269, file.begin() + 292), testing::bytes_of("short\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0"sv))
      << "the rest of the old place is zero bytes, not the buffer's leftovers";
  // The index keeps the full 23 bytes, not the 6 that "short" needs, so the place does not shrink
  // with its text.
  EXPECT_EQ(place_on_disk(2), (std::pair<std::int32_t, std::int32_t>{269, 23}));
  (void)files.read_record(1, 2);
  EXPECT_EQ(record_text(), "short");
}

TEST_F(VlrRecordsTest, ALongerRecordMovesToTheEndAndFreesItsOldPlace) {
  open_card_file(1, "CARDS.FYL", "CARDS.MAP");
  const std::string longer = "alpha has grown past its ten bytes";
  set_record(longer);
  EXPECT_TRUE(files.write_record(1, 1).ok());
  const Bytes file = testing::read_file(path("CARDS.FYL"));
  // The 34 characters and their zero byte need 35 bytes, more than the 10 at offset 256, so the
  // file grows from 302 to 337.
  ASSERT_EQ(file.size(), 302 + longer.size() + 1);
  EXPECT_EQ(Bytes(file.begin() + 256, file.begin() + 266), Bytes(10, 0));
  EXPECT_EQ(testing::text_of(std::span(file).subspan(302)), longer);
  EXPECT_EQ(decode_fixed32(file, 24), 10) << "unused bytes in the header";
  EXPECT_EQ(files.slot(1).unused_bytes, 10);
  EXPECT_EQ(place_on_disk(1), (std::pair<std::int32_t, std::int32_t>{302, static_cast<std::int32_t>(longer.size() + 1)}));
  EXPECT_EQ(record_text(), longer);
  (void)files.read_record(1, 3);
  (void)files.read_record(1, 1);
  // Record 3 was read in between to replace the buffer, so this text has to come from the new
  // place at 302.
  EXPECT_EQ(record_text(), longer);
}

TEST_F(VlrRecordsTest, ARecordShorterThanTheMinimumIsPadded) {
  testing::HeaderValues values;
  values.file_type = 1;
  values.record_size = "  100";
  testing::write_file(path("MIN.FYL"), testing::make_header(values));
  testing::write_file(path("MIN.MAP"), testing::make_index_header(1, 1, kBlock));
  open_card_file(2, "MIN.FYL", "MIN.MAP");
  EXPECT_EQ(files.record_count(2), 0);
  set_record(std::string(40, 'c'));
  EXPECT_TRUE(files.write_record(2, 1).ok());
  const Bytes file = testing::read_file(path("MIN.FYL"));
  // The text and its zero byte take 41 bytes, padded to the minimum of 100: 256 + 100 = 356, with
  // zeros from 256 + 40 = 296 on.
  ASSERT_EQ(file.size(), 356u);
  EXPECT_EQ(Bytes(file.begin() + 296, file.end()), Bytes(60, 0));
  (void)files.recount_records(2);
  EXPECT_EQ(files.slot(2).record_count, 1);
  (void)files.read_record(2, 1);
  EXPECT_EQ(record_text(), std::string(40, 'c'));
}

TEST_F(VlrRecordsTest, NewRecordsFillBlockAfterBlock) {
  testing::HeaderValues values;
  values.file_type = 1;
  values.record_size = "    1";
  testing::write_file(path("NEW.FYL"), testing::make_header(values));
  // Two places to a block make five records cross block borders; the file starts with its header
  // block alone, so the writes must add each data block.
  testing::write_file(path("NEW.MAP"), testing::make_index_header(1, 8, 512 + 6 * 2));
  open_card_file(3, "NEW.FYL", "NEW.MAP");
  for (int n = 1; n <= 5; ++n) {
    set_record("record " + std::to_string(n));
    ASSERT_TRUE(files.write_record(3, n).ok()) << n;
    (void)files.recount_records(3);
    EXPECT_EQ(files.slot(3).record_count, n);
  }
  EXPECT_EQ(testing::read_file(path("NEW.MAP")).size(), 4u * 524) << "header and blocks for records 0-1, 2-3, 4-5";
  for (int n = 5; n >= 1; --n) {
    (void)files.read_record(3, n);
    EXPECT_EQ(record_text(), "record " + std::to_string(n));
  }
}

TEST_F(VlrRecordsTest, WithoutAnIndexNothingIsWrittenAndTheUserIsTold) {
  open_card_file(1, "CARDS.FYL");
  const Bytes before = testing::read_file(path("CARDS.FYL"));
  set_record("cannot go anywhere");
  const Status written = files.write_record(1, 4);
  EXPECT_EQ(written.kind(), Failure::kNoIndex);
  EXPECT_EQ(written.message(), message::kNoIndexRecordNotSaved);
  EXPECT_EQ(testing::read_file(path("CARDS.FYL")), before);
}

TEST_F(VlrRecordsTest, FileOrderReadingTakesAtMost4800BytesARecord) {
  testing::HeaderValues values;
  values.file_type = 1;
  Bytes file = testing::make_header(values);
  file.insert(file.end(), 5000, 'z');
  file.push_back(0);
  testing::write_file(path("BIG.FYL"), file);
  open_card_file(4, "BIG.FYL");
  // The 4800 characters are followed by a zero byte that is in the buffer but not in the file,
  // hence 4801.
  EXPECT_EQ(files.read_vlr_sequential(4, 256).length, 4801u);
  EXPECT_EQ(record_text(), std::string(4800, 'z'));
  // Goes on at 5056 with the other 200 characters and the zero byte, so the cut splits the long
  // record in two and loses nothing.
  const ReadResult rest = files.read_vlr_sequential(4, -1);
  EXPECT_EQ(rest.length, 201u);
  EXPECT_EQ(rest.position, 256 + 4800);
  EXPECT_FALSE(rest.end_of_file);
}

}  // namespace
}  // namespace fylo::storage
