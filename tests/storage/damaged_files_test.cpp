// Damaged card files: wrong index sizes, index places that point nowhere,
// impossible lengths and record sizes, and files of random bytes. Each gives
// a message or an empty record, never a crash, a hang or a read past the
// record buffer.
#include <gtest/gtest.h>

#include <filesystem>
#include <limits>
#include <random>

#include "storage/byte_coding.h"
#include "storage/storage_messages.h"
#include "storage_test_support.h"

namespace fylo::storage {
namespace {

using testing::Bytes;
using namespace std::literals;

class DamagedFilesTest : public testing::StorageTest {
 protected:
  // Writes a source with three variable-length records after its 256-byte header, and an index
  // made of a header and the given tail. The second zero after alpha is a spare byte: alpha with
  // its ending zero takes 256 to 261, beta starts at 263, gamma at 268, and the file ends at 274.
  // The places in the tests below are worked out from these offsets. The sv suffix matters,
  // because a plain literal would end at its first zero.
  void make_vlr(const Bytes& index_tail) {
    testing::HeaderValues values;
    values.file_type = 1;
    values.record_size = "    1";
    testing::write_file(path("D.FYL"), testing::concat({testing::make_header(values),
                                                        testing::bytes_of("alpha\0\0beta\0gamma\0"sv)}));
    testing::write_file(path("D.MAP"), testing::concat({testing::make_index_header(1, 1, 608), index_tail}));
  }
};

TEST_F(DamagedFilesTest, AnIndexOfPartBlocksIsLeftOutAndTheFileReadInOrder) {
  // The 100 bytes after the place block make the index a size that is not a whole number of
  // blocks, which is found when the file is opened.
  make_vlr(testing::concat({testing::make_place_block(16, {{0, 0}, {256, 6}}), Bytes(100, 0)}));
  open_card_file(1, "D.FYL", "D.MAP");
  EXPECT_EQ(notice.message(), message::kIndexDamaged);
  EXPECT_FALSE(files.slot(1).indexed());
  (void)files.read_record(1, 256);
  // The number asked for was 256, the offset at which alpha starts, though the file has three
  // records: without an index this file is not read by record number.
  EXPECT_EQ(record_text(), "alpha");
  EXPECT_EQ(files.recount_records(1).message(), "") << "nothing more to say";
}

TEST_F(DamagedFilesTest, AnIndexTornWhileOpenIsReportedOnceNotAtEveryCount) {
  // Place n belongs to record n, so the entry {0, 0} stands for record 0 and the three records
  // follow it. The index is whole here, and the file must open without a message.
  make_vlr(testing::make_place_block(16, {{0, 0}, {256, 6}, {263, 5}, {268, 6}}));
  open_card_file(1, "D.FYL", "D.MAP");
  ASSERT_TRUE(notice.ok());
  // The file grows by 100 bytes behind the back of the open slot, so the damage can first be
  // noticed at the recount and not at the opening.
  testing::write_file(path("D.MAP"), testing::concat({testing::read_file(path("D.MAP")), Bytes(100, 0)}));
  EXPECT_EQ(files.recount_records(1).message(), message::kIndexSizeDamaged);
  EXPECT_TRUE(files.recount_records(1).ok()) << "said once";
  // The count must survive the damage: the three records are still there in the source.
  EXPECT_EQ(files.slot(1).record_count, 3);
}

TEST_F(DamagedFilesTest, AForeignFilesDamagedIndexCountsByDelimiter) {
  testing::write_file(path("F.TXT"), testing::bytes_of("one\n\ntwo\n\nthree\n"));
  Bytes index = testing::make_index_header(file_type::kAscii, 1, 608);
  index[40] = 13;
  index[41] = 13;
  // Growing the index to 700 bytes leaves 92 bytes after the 608 of its header, too few for a
  // place block, so the three records cannot be counted from the index.
  index.resize(700);
  testing::write_file(path("F.MAP"), index);
  open_foreign_file(2, "F.TXT", file_type::kUnknown, 0, 0);
  FileSlot& s = files.slot(2);
  // The index is put into the slot by hand after the source is open. Its header must then be read
  // with 'I' before the recount.
  s.index = console::File::open(path("F.MAP"));
  ASSERT_TRUE(files.read_header(2, 'I').ok());
  EXPECT_EQ(files.recount_records(2).message(), message::kIndexSizeDamaged);
  EXPECT_EQ(s.record_count, 3);
}

TEST_F(DamagedFilesTest, APlaceThatHoldsNoRecordReadsAsNoTextNotTheLastRecordRead) {
  // Places are numbered from 0, so record 2 is {-5, 6} and record 8 is {263, 4000}. Record 8
  // starts on beta, but 263 + 4000 = 4263 lies far beyond the end of the file at 274. The pair
  // {-1, -1} of record 7 marks a place without a record, which is not damage.
  make_vlr(testing::make_place_block(
      16, {{0, 0}, {256, 6}, {-5, 6}, {100000, 6}, {256, 30000}, {262, -1}, {256, -7}, {-1, -1}, {263, 4000}}));
  open_card_file(1, "D.FYL", "D.MAP");
  struct {
    std::int32_t record;
    Failure kind;
  } cases[] = {
      {2, Failure::kDamaged},   // a negative offset
      {3, Failure::kDamaged},   // past the end of the file
      {4, Failure::kDamaged},   // longer than any record
      {5, Failure::kDamaged},   // no length
      {6, Failure::kDamaged},   // a negative length
      {8, Failure::kDamaged},   // running past the end of the file
      {7, Failure::kNoRecord},  // no record at all
  };
  // Record 1 is read before each case so that the buffer holds a known text. Without this, a
  // failed read that left the buffer alone could not be told from one that cleared it.
  for (const auto& c : cases) {
    (void)files.read_record(1, 1);
    ASSERT_EQ(record_text(), "alpha");
    const ReadResult read = files.read_record(1, c.record);
    EXPECT_EQ(read.status.kind(), c.kind) << c.record;
    // The two failures treat the buffer differently: a damaged place clears it, while a place
    // without a record leaves the earlier text standing. A caller must therefore look at the
    // status and not at the text alone.
    if (c.kind == Failure::kDamaged) {
      EXPECT_EQ(read.status.message(), message::kPlaceDamaged) << c.record;
      EXPECT_EQ(record_text(), "") << "never record 1's text as record " << c.record;
    } else {
      EXPECT_EQ(record_text(), "alpha") << "the buffer is left as it was";
    }
  }
}

// A save may reuse a record's old place if the new text fits. Here every such place is wrong, and
// writing to it would destroy the header or another record. {259, 8} covers 259 to 266 and so the
// first four bytes of beta. {263, 5} looks sound by itself and is wrong only because record 2 has
// the same place.
TEST_F(DamagedFilesTest, ASaveToADamagedPlaceGoesToTheEndAndWritesNothingElse) {
  // alpha, beta and gamma at 256, 263 and 268; then places no save may use.
  make_vlr(testing::make_place_block(16, {{0, 0},
                                          {256, 6},
                                          {263, 5},
                                          {268, 6},
                                          {256, 30000},    // longer than any record
                                          {100, 6},        // inside the header
                                          {10000000, 40},  // far past the end
                                          {259, 8},        // inside alpha, over beta
                                          {263, 5}}));     // beta's own place
  open_card_file(1, "D.FYL", "D.MAP");
  const Bytes before = testing::read_file(path("D.FYL"));
  for (std::int32_t n = 4; n <= 8; ++n) {
    set_record("x" + std::to_string(n));
    const Status saved = files.write_record(1, n);
    // The save counts as stored although it carries a message: the text is in the file, and the
    // message tells that the old place was not used.
    EXPECT_TRUE(saved.stored()) << n;
    EXPECT_EQ(saved.message(), message::kPlaceDamagedSaved) << n;
  }
  const Bytes after = testing::read_file(path("D.FYL"));
  // Each text, such as "x4", takes two characters and its ending zero, so five saves add 5 * 3 =
  // 15 bytes.
  EXPECT_EQ(after.size(), before.size() + 5 * 3) << "each at the end, and the file no larger";
  // All the bytes from before the saves are compared, header included, so an overwrite anywhere in
  // the old part of the file shows up.
  EXPECT_EQ(Bytes(after.begin(), after.begin() + static_cast<std::ptrdiff_t>(before.size())), before);
  // The places given up were never the records' own, so their lengths must not be counted as space
  // set free.
  EXPECT_EQ(files.slot(1).unused_bytes, 0);
  const char* expected[] = {"alpha", "beta", "gamma", "x4", "x5", "x6", "x7", "x8"};
  // Reading back through the index shows that the new places were written there too, and that
  // alpha, beta and gamma were not disturbed.
  for (std::int32_t n = 1; n <= 8; ++n) {
    (void)files.read_record(1, n);
    EXPECT_EQ(record_text(), expected[n - 1]) << n;
  }
}

// A size of 0 becomes 1 and 99999 becomes 4800. Without a lower limit the record count would
// divide by zero, and without an upper one a record could be longer than the buffer.
TEST_F(DamagedFilesTest, RecordSizesOutOfRangeAreClamped) {
  for (std::string_view size : {"    0"sv, "99999"sv}) {
    testing::HeaderValues values;
    values.record_size = size;
    testing::write_file(path("S.FYL"), testing::concat({testing::make_header(values), Bytes(10000, 'q')}));
    // Both sizes use slot 1, so it is emptied before the next file is opened in it.
    files.reset_slot(1);
    open_card_file(1, "S.FYL");
    const int expected_size = size == "    0" ? 1 : 4800;
    EXPECT_EQ(files.slot(1).record_size, expected_size);
    // The division drops a part record: 10000 / 4800 gives 2, and the last 400 bytes are not
    // counted.
    EXPECT_EQ(files.record_count(1), 10000 / expected_size);
    (void)files.read_record(1, 2);
    EXPECT_EQ(record_text(), std::string(static_cast<std::size_t>(expected_size), 'q'));
  }
}

TEST_F(DamagedFilesTest, AForeignIndexIsReadWithItsHeadersGeometry) {
  // Two signature strings per record: 8 places to a block of 560 bytes.
  testing::write_file(path("F.TXT"), testing::bytes_of("zero\r\n\r\none\r\n\r\ntwo\r\n\r\nnine\r\n\r\n"));
  Bytes index = testing::make_index_header(file_type::kAscii, 2, 560);
  index[40] = 13;
  index[41] = 13;
  std::vector<std::pair<std::int32_t, std::int16_t>> first{{0, 0}, {8, 5}, {15, 5}};
  // Record 9 is entry 1 of the second block, since 9 = 8 + 1. A reader that assumed 16 places to a
  // block would look for it in the first block and miss it.
  std::vector<std::pair<std::int32_t, std::int16_t>> second{{-1, -1}, {22, 6}};  // record 9
  index = testing::concat({index, testing::make_place_block(8, first), testing::make_place_block(8, second)});
  testing::write_file(path("F.MAP"), index);
  open_foreign_file(2, "F.TXT", file_type::kUnknown, 0, 0);
  FileSlot& s = files.slot(2);
  // take_index works on the index file already placed in the slot, so this assignment has to come
  // first.
  s.index = console::File::open(path("F.MAP"));
  ASSERT_TRUE(files.take_index(2).ok());
  const char* expected[][2] = {{"1", "one"}, {"2", "two"}, {"9", "nine"}};
  for (const auto& [n, text] : expected) {
    (void)files.read_record(2, std::stoi(n));
    EXPECT_EQ(record_text(), text) << n;
  }
}

TEST_F(DamagedFilesTest, ACountOfRecordsLeavesRoomForTheNext) {
  testing::HeaderValues values;
  values.record_size = "   32";
  testing::write_file(path("BIG.FYL"), testing::make_header(values));
  // The file has room for 2^31 - 1 records of 32 bytes after the header, 68719476960 bytes in all.
  // The shift is done in 64 bits because it would overflow an int. The expected count is one less
  // than the largest 32-bit number, so that count + 1, the number of a new record, still fits.
  std::filesystem::resize_file(path("BIG.FYL"), 256 + 32 * ((std::int64_t{1} << 31) - 1));
  open_card_file(1, "BIG.FYL");
  EXPECT_EQ(files.record_count(1), std::numeric_limits<std::int32_t>::max() - 1);
}

// Every record read leaves a text that ends within the record buffer.
void expect_bounded_text(CardFiles& files, const std::string& what) {
  const auto buffer = files.record_buffer();
  const auto zero = std::find(buffer.begin(), buffer.begin() + kMaxTextLength + 2, std::uint8_t{0});
  // ASSERT_NE leaves only this helper when it fails. The calling test goes on with its next
  // record, so one bad file can give many messages.
  ASSERT_NE(zero, buffer.begin() + kMaxTextLength + 2) << what;
}

TEST_F(DamagedFilesTest, FilesOfRandomBytesOpenAndReadToTheirEnd) {
  // The seed is fixed, so each run makes the same files and a failure can be repeated.
  std::mt19937 random(20240601);
  // The prefix is laid over the random bytes and cut to the size of the file, so sizes 0, 1 and 13
  // work too.
  auto noise = [&](std::size_t n, std::string_view prefix) {
    Bytes b(n);
    for (auto& c : b) c = static_cast<std::uint8_t>(random() % 256);
    std::copy_n(prefix.begin(), std::min(prefix.size(), n), b.begin());
    return b;
  };
  // 255, 256 and 257 lie around the 256-byte header: one byte short, a header with no data, and a
  // single byte of data.
  const std::size_t sizes[] = {0, 1, 13, 100, 255, 256, 257, 700, 5000, 70000};
  // With the right opening text the random header gets past the first check, and its random
  // numbers are put to use. Without it the header is already wrong at its first bytes.
  const std::string_view sources[] = {"", "Fylo Source V3.0"};
  const std::string_view indexes[] = {"", "Fylo Index  V3.0"};
  const int types[] = {0, 1, 5, file_type::kAscii, file_type::kWordStar, file_type::kWordPerfect, file_type::kUnknown};
  for (std::size_t size : sizes)
    for (std::string_view source_prefix : sources)
      for (std::string_view index_prefix : indexes)
        for (int type : types) {
          const std::string what = std::to_string(size) + " bytes, type " + std::to_string(type) + ", " +
                                   std::string(source_prefix) + "/" + std::string(index_prefix);
          testing::write_file(path("R.FYL"), noise(size, source_prefix));
          testing::write_file(path("R.MAP"), noise(size * 3 + 1000, index_prefix));
          files.reset_slot(1);
          FileSlot& s = files.slot(1);
          // The slot is filled by hand instead of through open_card_file, which leaves out an
          // index it finds damaged. This way the reads below have to cope with the random places
          // themselves.
          s.source = console::File::open(path("R.FYL"));
          s.index = console::File::open(path("R.MAP"));
          s.status = 'O';
          (void)files.read_header(1, 'S');
          s.data_start = s.file_type >= file_type::kFirstForeign ? 0 : 256;
          (void)files.read_header(1, 'I');
          // The type under test replaces whatever the random header gave. The block geometry
          // depends on the type, so it is set again straight after.
          s.file_type = type;
          s.set_block_geometry(type);
          s.delimiter = {static_cast<int>(random() % 256), static_cast<int>(random() % 2) * 13};
          s.record_count = files.record_count(1);
          (void)files.recount_records(1);
          // Random data can give a very high count, so at most 300 records are read by number.
          const std::int32_t count = std::min(files.record_count(1), 300);
          for (std::int32_t n = 1; n <= count; ++n) {
            (void)files.read_record(1, n);
            expect_bounded_text(files, what);
          }
          // and in file order, to the end
          if (type != 1 && type < file_type::kFirstForeign) continue;
          // The index is switched off so that the file is read in order: record 0 starts at the
          // beginning, and -1 goes on from there.
          s.index_status = 'N';
          bool end = files.read_record(1, 0).end_of_file;
          // The guard turns an endless loop into a failed test. The largest source has 70000
          // bytes, so a reader that moves on by at least one byte each time reaches the end before
          // 100000 reads.
          for (int guard = 0; !end && guard < 100000; ++guard) {
            end = files.read_record(1, -1).end_of_file;
            expect_bounded_text(files, what);
          }
          EXPECT_TRUE(end) << what;
        }
}

}  // namespace
}  // namespace fylo::storage
