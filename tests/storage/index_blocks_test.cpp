// Index blocks: appending, the one-block cache, reading in the three modes,
// the memory index, and the record counts derived from the blocks.
#include <gtest/gtest.h>

#include <memory>

#include "console/file_faults.h"
#include "storage/byte_coding.h"
#include "storage/storage_messages.h"
#include "storage_test_support.h"

namespace fylo::storage {
namespace {

using testing::Bytes;

class IndexBlocksTest : public testing::StorageTest {
 protected:
  // A VLR card file with an index of D signature strings per record and the
  // given data blocks after its header.
  void make_vlr(int d, const std::vector<Bytes>& blocks = {}) {
    testing::HeaderValues values;
    values.file_type = 1;
    values.record_size = "    1";
    testing::write_file(path("V.FYL"), testing::make_header(values));
    // A block is 512 signature bytes plus 6 bytes per record, a 4-byte offset and a 2-byte length,
    // for 16 / D records: 608 bytes for D = 1, 518 for D = 16. The header fills one whole block,
    // so data block n starts at n times the block size, and the blocks passed in must have that
    // size.
    Bytes index = testing::make_index_header(1, d, 512 + 6 * static_cast<std::size_t>(16 / d));
    for (const Bytes& b : blocks) index.insert(index.end(), b.begin(), b.end());
    testing::write_file(path("V.MAP"), index);
    open_card_file(1, "V.FYL", "V.MAP");
  }
  Bytes index_file() { return testing::read_file(path("V.MAP")); }
};

// With D = 16 a block holds one record, so block 1 has room for record 0 only. The first append
// must therefore add block 2 as well, the first that can take another record, and return 2.
TEST_F(IndexBlocksTest, WithOneRecordPerBlockTheFirstAppendAddsTwoBlocks) {
  make_vlr(16);
  const std::size_t b = 518;
  EXPECT_EQ(files.append_index_block(1).number, 2);
  const Bytes index = index_file();
  ASSERT_EQ(index.size(), 3 * b);
  const auto block1 = std::span(index).subspan(b, b);
  EXPECT_EQ(decode_fixed32(block1, 0), 0) << "record 0";
  EXPECT_EQ(decode_fixed16(block1, 4), 0);
  const auto block2 = std::span(index).subspan(2 * b, b);
  EXPECT_EQ(decode_fixed32(block2, 0), -1);
  EXPECT_EQ(decode_fixed16(block2, 4), -1);
  EXPECT_TRUE(std::all_of(block2.begin() + 6, block2.end(), [](std::uint8_t c) { return c == 0; }));
  EXPECT_EQ(files.slot(1).cached_block, 2);
  EXPECT_EQ(files.append_index_block(1).number, 3);
  EXPECT_EQ(index_file().size(), 4 * b);
}

// With 16 records per block, record 0 leaves 15 positions free in block 1, so one append adds one
// block. Position 0 of block 2 is record 16 and starts empty: -1 as its offset and as its length,
// at byte 64.
TEST_F(IndexBlocksTest, ANewFirstBlockHoldsRecordZero) {
  make_vlr(1);
  EXPECT_EQ(files.append_index_block(1).number, 1);
  EXPECT_EQ(files.append_index_block(1).number, 2);
  const Bytes index = index_file();
  ASSERT_EQ(index.size(), 3u * 608);
  const auto block1 = std::span(index).subspan(608, 608);
  const auto block2 = std::span(index).subspan(2 * 608, 608);
  EXPECT_EQ(decode_fixed32(block1, 0), 0);
  EXPECT_EQ(decode_fixed32(block1, 4), -1);
  EXPECT_EQ(decode_fixed32(block2, 0), -1);
  EXPECT_EQ(decode_fixed16(block2, 64), -1);
}

// Every data block after the header: none but record 0 placed, no bits.
void expect_empty_blocks(const Bytes& index, std::size_t b) {
  // Starts one block in, past the header. The positions 64 and 96 used below hold for 16 records
  // per block, so this check fits D = 1 only.
  for (std::size_t at = b; at < index.size(); at += b) {
    const auto block = std::span(index).subspan(at, b);
    for (int p = 0; p < 16; ++p) {
      const bool record0 = at == b && p == 0;
      EXPECT_EQ(decode_fixed32(block, 4 * p), record0 ? 0 : -1) << "block " << at / b << " position " << p;
      EXPECT_EQ(decode_fixed16(block, 64 + 2 * p), record0 ? 0 : -1) << "block " << at / b << " position " << p;
    }
    EXPECT_TRUE(std::all_of(block.begin() + 96, block.end(), [](std::uint8_t c) { return c == 0; }))
        << "block " << at / b;
  }
}

TEST_F(IndexBlocksTest, ExtendingModeAppendsTheBlocksUpToTheRecordsOwn) {
  make_vlr(1);
  struct {
    std::int32_t record;
    std::size_t blocks_after;
  } steps[] = {
      {5, 2},    // header only: block 1
      {9, 2},    // in block 1: nothing to do
      {20, 3},   // just past the end: block 2
      {100, 8},  // far past the end: blocks 3-6 empty, and block 7, its own
  };
  // The steps run in order on one file, each starting from the size the last one left. Record n
  // belongs to block n / 16 + 1, so record 100 needs block 7, and with the header the file is then
  // 8 blocks long.
  for (const auto& s : steps) {
    ASSERT_EQ(files.read_index_block(1, s.record, 'A').length, 608u) << s.record;
    EXPECT_EQ(files.slot(1).cached_block, files.slot(1).block_of(s.record)) << s.record;
    EXPECT_EQ(index_file().size(), s.blocks_after * 608) << s.record;
  }
  expect_empty_blocks(index_file(), 608);
}

TEST_F(IndexBlocksTest, BlocksThatCannotAllBeAppendedAreTakenBackOff) {
  make_vlr(1, {testing::make_place_block(16, {{0, 0}})});
  auto faults = std::make_shared<console::FileFaults>();
  faults->space_left = 3 * 608;  // blocks 2-4 of the 6 needed for record 100
  files.slot(1).index.inject(faults);
  const ReadResult block = files.read_index_block(1, 100, 'A');
  EXPECT_EQ(block.status.message(), message::kIndexBlockNotStored);
  EXPECT_EQ(block.status.error(), ENOSPC);
  EXPECT_EQ(index_file().size(), 2u * 608) << "no empty block is left to count as records";
  // The cache is emptied too, or it could go on answering for a block that is no longer in the
  // file.
  EXPECT_EQ(files.slot(1).cached_block, -1);
  EXPECT_TRUE(files.recount_records(1).ok());
  EXPECT_EQ(files.slot(1).record_count, 0);
}

TEST_F(IndexBlocksTest, ReadingModeNeverExtends) {
  make_vlr(1);
  std::int32_t n = 3;
  // In mode 'R' a block past the end gives length 0, where 'A' would have added it.
  EXPECT_EQ(files.read_index_block(1, n, 'R').length, 0u);
  EXPECT_EQ(files.slot(1).cached_block, -1);
  EXPECT_EQ(index_file().size(), 608u);
  files.slot(1).index_status = 'N';
  EXPECT_FALSE(files.read_index_block(1, n, 'M').ok());
}

TEST_F(IndexBlocksTest, TheCachedBlockIsServedWithoutReadingTheDisk) {
  make_vlr(1, {testing::make_place_block(16, {{0, 0}, {256, 5}}), testing::make_place_block(16, {{300, 7}})});
  std::int32_t n = 3;
  ASSERT_EQ(files.read_index_block(1, n, 'R').length, 608u);
  EXPECT_EQ(files.slot(1).place_offset(1), 256);
  // Changed behind the cache's back: the cache still answers for block 1.
  Bytes index = index_file();
  // Position 1 of block 1 becomes 99 on the disk, so 256 can then come only from the cache and 99
  // only from a new read.
  encode_fixed32(index, 608 + 4, 99);
  testing::write_file(path("V.MAP"), index);
  // Record 15 is the last of block 1, so the cache serves it; record 16 is the first of block 2,
  // which takes the cache's only place.
  n = 15;
  ASSERT_EQ(files.read_index_block(1, n, 'R').length, 608u);
  EXPECT_EQ(files.slot(1).place_offset(1), 256);
  n = 16;
  ASSERT_EQ(files.read_index_block(1, n, 'R').length, 608u);
  EXPECT_EQ(files.slot(1).place_offset(0), 300);
  // In mode 'M' the number is a block, not a record. Block 2 has pushed block 1 out, so it is read
  // again.
  std::int32_t block = 1;
  ASSERT_EQ(files.read_index_block(1, block, 'M').length, 608u);
  EXPECT_EQ(files.slot(1).place_offset(1), 99);
}

TEST_F(IndexBlocksTest, WritesGoToTheFileAndToTheMemoryIndex) {
  make_vlr(1, {testing::make_place_block(16, {{0, 0}}), testing::make_place_block(16, {})});
  FileSlot& s = files.slot(1);
  // File 1's index loaded: header and blocks 1-2.
  const Bytes index = index_file();
  std::copy(index.begin(), index.end(), files.memory_index.begin());
  s.memory_first = 1;
  s.memory_last = 2;
  std::int32_t n = 20;
  ASSERT_EQ(files.read_index_block(1, n, 'R').length, 608u);
  // Record 20 is position 20 - 16 = 4 of block 2, so its offset lies 4 * 4 = 16 bytes into that
  // block, in the file and in memory alike.
  s.set_place(4, 1234, 56);
  ASSERT_TRUE(files.write_index_block(1, 20).ok());
  EXPECT_EQ(decode_fixed32(index_file(), 2 * 608 + 16), 1234);
  EXPECT_EQ(decode_fixed32(files.memory_index, 2 * 608 + 16), 1234);
  // The memory image answers block reads; the disk is not asked.
  encode_fixed32(files.memory_index, 2 * 608 + 20, 777);
  // The cache must be emptied before each of these reads, or it would answer first. Position 5 is
  // 777 in memory but still -1 on the disk, so the value tells which of the two was read.
  s.cached_block = -1;
  std::int32_t block = 2;
  ASSERT_EQ(files.read_index_block(1, block, 'M').length, 608u);
  EXPECT_EQ(s.place_offset(5), 777);
  // Blocks past the loaded range come from the file.
  s.memory_last = 1;
  s.cached_block = -1;
  ASSERT_EQ(files.read_index_block(1, block, 'M').length, 608u);
  EXPECT_EQ(s.place_offset(5), -1);
}

TEST_F(IndexBlocksTest, AFixedLengthFileHasBlocksOfSignaturesOnly) {
  testing::HeaderValues values;
  values.record_size = "   64";
  testing::write_file(path("F.FYL"), testing::make_header(values));
  testing::write_file(path("F.MAP"), testing::make_index_header(0, 1, 512, "   64"));
  open_card_file(2, "F.FYL", "F.MAP");
  EXPECT_EQ(files.slot(2).block_size, 512);
  EXPECT_EQ(files.append_index_block(2).number, 1);
  const Bytes index = testing::read_file(path("F.MAP"));
  ASSERT_EQ(index.size(), 1024u);
  // A fixed-length file keeps no places, so its new block has no -1 entries and no entry for
  // record 0.
  EXPECT_TRUE(std::all_of(index.begin() + 512, index.end(), [](std::uint8_t c) { return c == 0; }));
}

TEST_F(IndexBlocksTest, CountsRecordsFromTheLastBlock) {
  struct {
    const char* what;
    int d;
    std::vector<Bytes> blocks;
    std::int32_t count;
  } cases[] = {
      {"header only", 1, {}, 0},
      {"record 0 only", 1, {testing::make_place_block(16, {{0, 0}})}, 0},
      {"three records", 1, {testing::make_place_block(16, {{0, 0}, {256, 2}, {258, 2}, {260, 2}})}, 3},
      {"a full block and two more", 1,
       {testing::make_place_block(16, std::vector<std::pair<std::int32_t, std::int16_t>>(16, {256, 2})),
        testing::make_place_block(16, {{256, 2}, {258, 2}})},
       17},
      {"one record per block: block 1 and blocks 2-6", 16,
       {testing::make_place_block(1, {{0, 0}}), testing::make_place_block(1, {{256, 2}}),
        testing::make_place_block(1, {{256, 2}}), testing::make_place_block(1, {{256, 2}}),
        testing::make_place_block(1, {{256, 2}}), testing::make_place_block(1, {{256, 2}})},
       5},
  };
  // Record 0 is not counted, so the result is one less than the places in use: 16 in block 1 and 2
  // in block 2 give 17, and six blocks of one record give 5.
  for (const auto& c : cases) {
    // The slot is reset first because make_vlr writes both files anew under the same names.
    files.reset_slot(1);
    make_vlr(c.d, c.blocks);
    EXPECT_EQ(files.slot(1).record_count, c.count) << c.what;
    EXPECT_EQ(files.record_count(1), c.count) << c.what;
    EXPECT_TRUE(notice.ok()) << c.what;
  }
}

}  // namespace
}  // namespace fylo::storage
