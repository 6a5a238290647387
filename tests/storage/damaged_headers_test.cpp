// A table of damaged source headers and index files: each opens without a
// crash, says what is wrong, and nothing is written to the file judged
// damaged - not by a save of a record, nor by a new record after the last.
#include <gtest/gtest.h>

#include "storage/storage_messages.h"
#include "storage_test_support.h"

namespace fylo::storage {
namespace {

using testing::Bytes;
using namespace std::literals;

// With 16 records to an index block, record 40 falls in the third block, which holds 32 to 47. An
// index of two blocks is therefore too short for this source.
constexpr int kRecords = 40;
constexpr std::size_t kSize = 64;

// Which file the damage is in: the writes must leave that one as it was.
enum class Judged { kSource, kIndex };

// Holds the exact bytes of both files, so that after the saves the file on disk can be compared
// with what was first written.
struct DamagedCase {
  const char* what;
  Bytes source;
  Bytes index;  // empty: none
  std::string_view message;
  Judged judged;
};

// The records are 64 bytes long whatever size the header is told to give, so a case changes the
// header and nothing else.
Bytes fixed_source(std::string_view record_size = "   64", int type = 0) {
  testing::HeaderValues values;
  values.record_size = record_size;
  values.file_type = type;
  Bytes records;
  for (int n = 1; n <= kRecords; ++n) {
    Bytes r = testing::bytes_of("record " + std::to_string(n));
    // Fills the rest of the record with zeros, which also end its text.
    r.resize(kSize, 0);
    records.insert(records.end(), r.begin(), r.end());
  }
  return testing::concat({testing::make_header(values), records});
}

// Alpha with its zero takes 256 to 261 and beta 262 to 266, with no spare byte between them. The
// places {256, 6} and {262, 5} in vlr_index depend on this.
Bytes vlr_source() {
  testing::HeaderValues values;
  values.file_type = 1;
  values.record_size = "   32";
  return testing::concat({testing::make_header(values), testing::bytes_of("alpha\0beta\0"sv)});
}

// The index of the fixed source: header and the 3 blocks of records 0-47.
Bytes fixed_index(std::string_view record_size = "   64", int type = 0, std::size_t blocks = 3) {
  testing::HeaderValues values;
  values.text = "Fylo Index  V3.0";
  values.record_size = record_size;
  values.file_type = type;
  Bytes index = testing::make_header(values);
  index.resize(512 * (blocks + 1), 0);
  return index;
}

// The header is filled up to 608 bytes before the place block is added, so a cut at 608 + 300
// falls inside that block and leaves the header whole.
Bytes vlr_index() {
  testing::HeaderValues values;
  values.text = "Fylo Index  V3.0";
  values.record_size = "   32";
  values.file_type = 1;
  Bytes index = testing::make_header(values);
  index.resize(608, 0);
  return testing::concat({index, testing::make_place_block(16, {{0, 0}, {256, 6}, {262, 5}})});
}

// Works on its own copy, so the builders' results can be passed in directly.
Bytes cut(Bytes bytes, std::size_t size) {
  bytes.resize(size);
  return bytes;
}

// Each case starts from files that fit together and spoils one thing. The last one puts 16 other
// bytes before 2032 bytes of the index, 2048 in all like a whole index, so its size gives no
// reason to refuse it. The index built for record size 99999 agrees with its source, so the
// message there has to come from the source header.
std::vector<DamagedCase> damaged_cases() {
  return {
      {"record size 65535", fixed_source("65535"), {}, message::kSourceHeaderDamaged, Judged::kSource},
      {"record size 0", fixed_source("    0"), {}, message::kSourceHeaderDamaged, Judged::kSource},
      {"record size 99999", fixed_source("99999"), fixed_index("99999"), message::kSourceHeaderDamaged,
       Judged::kSource},
      {"record size not a number", fixed_source("  6x4"), {}, message::kSourceHeaderDamaged, Judged::kSource},
      {"file type 5", fixed_source("   64", 5), {}, message::kSourceHeaderDamaged, Judged::kSource},
      {"a VLR file's index on a fixed file", fixed_source(), fixed_index("   64", 1), message::kIndexNotThisFile,
       Judged::kIndex},
      {"a fixed file's index on a VLR file", vlr_source(), fixed_index("   32", 0), message::kIndexNotThisFile,
       Judged::kIndex},
      {"another record size's index", fixed_source(), fixed_index("  512"), message::kIndexNotThisFile,
       Judged::kIndex},
      {"a card file's index on a text file", testing::bytes_of("para one\r\n\r\npara two\r\n\r\n"), fixed_index(),
       message::kIndexNotThisFile, Judged::kIndex},
      {"an index cut to 512 bytes", fixed_source(), cut(fixed_index(), 512), message::kIndexDamaged, Judged::kIndex},
      {"an index short of its last block", fixed_source(), fixed_index("   64", 0, 2), message::kIndexDamaged,
       Judged::kIndex},
      {"an index cut inside a block", fixed_source(), cut(fixed_index(), 2048 - 100), message::kIndexDamaged,
       Judged::kIndex},
      {"a VLR index cut inside a block", vlr_source(), cut(vlr_index(), 608 + 300), message::kIndexDamaged,
       Judged::kIndex},
      {"a header block cut short", fixed_source(), cut(fixed_index(), 300), message::kIndexDamaged, Judged::kIndex},
      {"an index header of another text", fixed_source(), testing::concat({Bytes(16, 'x'), cut(fixed_index(), 2032)}),
       message::kIndexHeaderIncorrect, Judged::kIndex},
  };
}

class DamagedHeadersTest : public testing::StorageTest {};

TEST_F(DamagedHeadersTest, EachOpensWithItsMessageAndTheDamagedFileIsNeverWritten) {
  for (const DamagedCase& c : damaged_cases()) {
    SCOPED_TRACE(c.what);
    files.reset_slot(1);
    testing::write_file(path("D.FYL"), c.source);
    if (!c.index.empty()) testing::write_file(path("D.MAP"), c.index);
    open_card_file(1, "D.FYL", c.index.empty() ? "" : "D.MAP");
    EXPECT_EQ(notice.message(), c.message);
    FileSlot& s = files.slot(1);
    // The text file opens as a foreign one, and its type, delimiter and start of data are set here
    // by hand. The reads and saves below need them.
    if (s.is_foreign()) {  // the type questions answered
      s.file_type = file_type::kAscii;
      s.delimiter = {13, 13};
      s.data_start = 0;
    }
    if (c.judged == Judged::kIndex) {
      EXPECT_FALSE(s.indexed());
      EXPECT_FALSE(s.index.is_open()) << "the index is left out";
    }
    // Damage in the index alone must not lock the source: it is read only just when its own header
    // was judged damaged.
    EXPECT_EQ(c.judged == Judged::kSource, s.read_only) << "the source is read only";

    (void)files.read_record(1, 1);
    set_record("changed");
    const Status saved = files.write_record(1, 1);
    // A record numbered one past the count is a new record. It is tried as well as the change to
    // record 1, since adding would lengthen the files.
    const Status added = files.write_record(1, files.record_count(1) + 1);
    if (c.judged == Judged::kSource) {
      EXPECT_EQ(saved.message(), message::kReadOnlyNotSaved);
      EXPECT_EQ(added.message(), message::kReadOnlyNotSaved);
      EXPECT_EQ(testing::read_file(path("D.FYL")), c.source);
    }
    // For a damaged index the source is not compared, because the saves may change it. What must
    // fail is writing a block to the index that was left out.
    if (c.judged == Judged::kIndex) {
      EXPECT_FALSE(files.write_index_block(1, 1).ok());
    }
    // Checked for both kinds of damage: the case with record size 99999 has an index too, and it
    // must stay as it was while the source is refused.
    if (!c.index.empty()) {
      EXPECT_EQ(testing::read_file(path("D.MAP")), c.index);
    }
    // Removes this case's index before the next case. Where none was written, remove simply finds
    // nothing and reports no error.
    std::filesystem::remove(path("D.MAP"));
  }
}

// The counterpart to the table: the same builders without any damage give no message, so the
// messages above come from the damage and not from the way the files are made.
TEST_F(DamagedHeadersTest, AWholeIndexOfTheSameFileIsTaken) {
  testing::write_file(path("D.FYL"), fixed_source());
  testing::write_file(path("D.MAP"), fixed_index());
  open_card_file(1, "D.FYL", "D.MAP");
  EXPECT_TRUE(notice.ok()) << notice.message();
  EXPECT_TRUE(files.slot(1).indexed());
  EXPECT_FALSE(files.slot(1).read_only);
}

}  // namespace
}  // namespace fylo::storage
