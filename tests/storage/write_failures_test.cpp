// Writes that fail (a full disk, a read-only file): each returns a failure
// with its text and the reason, and leaves no record counted as saved.
#include <gtest/gtest.h>

#include "storage/storage_messages.h"
#include "storage_test_support.h"

namespace fylo::storage {
namespace {

using testing::Bytes;

// Checks what CardFiles reports and leaves behind when the system refuses a write. Most tests open
// a slot from good files first and then swap its source or index for /dev/full, a Linux device on
// which every write fails with ENOSPC; the order matters because open_card_file has to read a real
// header. The others use ReadOnlyFile and are skipped where the file cannot be protected.
class WriteFailuresTest : public testing::StorageTest {
 protected:
  void make_vlr() {
    testing::HeaderValues values;
    values.file_type = 1;
    values.record_size = "    1";
    testing::write_file(path("V.FYL"), testing::make_header(values));
    testing::write_file(path("V.MAP"), testing::make_index_header(1, 1, 608));
    open_card_file(1, "V.FYL", "V.MAP");
  }
  void make_fixed() {
    testing::HeaderValues values;
    values.record_size = "   32";
    testing::write_file(path("F.FYL"), testing::make_header(values));
    open_card_file(2, "F.FYL");
  }
};

TEST_F(WriteFailuresTest, AFixedRecordOnAFullDisk) {
  make_fixed();
  files.slot(2).source = console::File::open("/dev/full");
  set_record("lost");
  const Status written = files.write_record(2, 1);
  EXPECT_EQ(written.message(), message::kRecordNotSaved);
  EXPECT_EQ(written.kind(), Failure::kWrite);
  EXPECT_EQ(written.error(), ENOSPC);
  EXPECT_EQ(written.reason(), "No space left on device");
}

TEST_F(WriteFailuresTest, AFixedRecordInAReadOnlyFile) {
  make_fixed();
  testing::ReadOnlyFile read_only(path("F.FYL"));
  if (!read_only.ok()) GTEST_SKIP() << "this file system cannot make a file read-only";
  // The slot was opened while the file was still writable, and mode bits are checked only on
  // opening, so it has to be opened again.
  files.reset_slot(2);
  open_card_file(2, "F.FYL");
  set_record("lost");
  EXPECT_EQ(notice.message(), message::kFileReadOnly);
  EXPECT_EQ(files.write_record(2, 1).message(), message::kReadOnlyNotSaved);
  EXPECT_EQ(files.record_count(2), 0);
}

TEST_F(WriteFailuresTest, AVlrRecordThatCannotBeWrittenLeavesTheIndexAlone) {
  make_vlr();
  set_record("kept");
  ASSERT_TRUE(files.write_record(1, 1).ok());
  // The first write succeeds so that the index has a stored place to compare. If the second
  // changed it, the index would point to text that was never saved.
  const Bytes index = testing::read_file(path("V.MAP"));
  files.slot(1).source = console::File::open("/dev/full");
  set_record("lost");
  EXPECT_EQ(files.write_record(1, 2).message(), message::kRecordNotSaved);
  EXPECT_EQ(testing::read_file(path("V.MAP")), index);
}

TEST_F(WriteFailuresTest, AVlrRecordWhoseIndexBlockCannotBeWritten) {
  make_vlr();
  FileSlot& s = files.slot(1);
  s.index = console::File::open("/dev/full");
  s.cached_block = -1;
  set_record("lost");
  EXPECT_EQ(files.write_record(1, 1).message(), message::kRecordNotSaved);
  // With -1 no block counts as held in memory, so a later read cannot take the unsaved block for a
  // stored one.
  EXPECT_EQ(s.cached_block, -1);
}

TEST_F(WriteFailuresTest, IndexBlocksOnAFullDisk) {
  make_vlr();
  FileSlot& s = files.slot(1);
  s.index = console::File::open("/dev/full");
  // Both calls go straight to the block routines, without write_record, and must give the index's
  // own message.
  EXPECT_EQ(files.append_index_block(1).status.message(), message::kIndexBlockNotStored);
  EXPECT_EQ(files.write_index_block(1, 3).message(), message::kIndexBlockNotStored);
  EXPECT_EQ(s.cached_block, -1);
}

TEST_F(WriteFailuresTest, AnAppendToAReadOnlyForeignFile) {
  testing::write_file(path("T.TXT"), testing::bytes_of("one\r\n\r\n"));
  testing::ReadOnlyFile read_only(path("T.TXT"));
  if (!read_only.ok()) GTEST_SKIP() << "this file system cannot make a file read-only";
  open_foreign_file(3, "T.TXT", testing::kAscii, 13, 13);
  set_record("lost");
  // Record 2 would be added after "one". open_foreign_file does not ask for the read-only reason,
  // so the refusal has to come from write_record itself.
  EXPECT_EQ(files.write_record(3, 2).message(), message::kReadOnlyNotSaved);
  EXPECT_EQ(testing::read_file(path("T.TXT")), testing::bytes_of("one\r\n\r\n"));
}

}  // namespace
}  // namespace fylo::storage
