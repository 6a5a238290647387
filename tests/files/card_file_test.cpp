// Card files made, opened and written through the operations the Files
// dialogs, the sample maker and the batch companion share, with faults
// injected at known offsets: every failure comes back with its text, and
// what was stored before it stays readable.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "console/file_faults.h"
#include "files/card_file.h"
#include "files/files_messages.h"
#include "index/signature.h"
#include "storage/byte_coding.h"
#include "storage/record_text.h"
#include "storage/signature_cache_header.h"
#include "storage/source_header_format.h"
#include "storage/storage_messages.h"
#include "support/temp_dir.h"

namespace fylo::files {
namespace {

using storage::Failure;
using storage::Status;
namespace storage_message = storage::message;

// Each test makes CARDS.FYL and usually its index CARDS.MAP in a temporary directory, stores
// records through the shared record buffer, and reads them back after opening the file again.
// Faults are set in a plan keyed by file name and take effect for files opened afterwards, so a
// test sets the fault, reopens and then stores. A store reports three steps, the record written,
// the index updated and the data synced, and complete() needs all of them. The later tests use
// files whose names share a base name, and so an index, or do not match what the file holds.
constexpr int kSlot = 1;
constexpr std::int64_t kFixedSize = 64;

class CardFileTest : public ::testing::Test {
 protected:
  // The file system keeps the shared plan, so entries a test changes later still reach the files
  // it opens.
  CardFileTest() { fs.inject_faults(plan); }

  // Verbs.
  Status create(int type, bool with_index = true) {
    // Resetting the slot gives up the file it held, so a refusal from create_card_file is not
    // caused by this slot's own lock. The type, record size and strings per record must be in the
    // slot before the call.
    files.reset_slot(kSlot);
    storage::FileSlot& s = files.slot(kSlot);
    s.file_type = type;
    s.record_size = static_cast<int>(kFixedSize);
    s.set_strings_per_record(1);
    return create_card_file(files, fs, kSlot, name, with_index);
  }
  StoreResult store(std::int32_t n, std::string_view text) {
    auto buffer = files.record_buffer();
    // Clearing the buffer removes the rest of a longer earlier text and provides the closing zero.
    // The text must be shorter than the buffer, which is not checked here.
    std::fill(buffer.begin(), buffer.end(), std::uint8_t{0});
    std::copy(text.begin(), text.end(), buffer.begin());
    return store_record(files, kSlot, n);
  }
  Status reopen() { return open_card_file(files, fs, kSlot, name); }
  std::string read(std::int32_t n) {
    const storage::ReadResult r = files.read_record(kSlot, n);
    // A failed read comes back as its message in angle brackets, so a test can compare texts and
    // failures in the same way.
    if (!r.ok()) return "<" + std::string(r.status.message()) + ">";
    const auto buffer = files.record_buffer();
    // text_length counts the end byte too, hence the 1 taken off.
    return std::string(buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(storage::text_length(buffer) - 1));
  }
  std::int32_t count() { return files.slot(kSlot).record_count; }
  // Faults for the files opened from now on.
  console::FileFaults& faults(std::string_view file) { return (*plan)[file]; }
  // Records are numbered from 1 and follow the header without gaps, so record 5 starts 4 * 64 =
  // 256 bytes behind it.
  std::int64_t record_offset(int n) const { return storage::header::kSize + (n - 1) * kFixedSize; }

  // Declared before fs, which is built from its path. Members are destroyed in reverse order, so
  // the card files are gone before the directory is.
  fylo::testing::TempDir dir;
  std::shared_ptr<console::FaultPlan> plan = std::make_shared<console::FaultPlan>();
  console::FileSystem fs{dir.path()};
  storage::CardFiles files;
  storage::NameBuffer name{"CARDS.FYL", storage::ExtensionKind::kOther};
};

TEST_F(CardFileTest, RecordsStoredAreThereWhenTheFileIsOpenedAgain) {
  for (int type : {storage::file_type::kFixed, storage::file_type::kVlr}) {
    // Both files have to go before the second type is tried, because creating refuses a file that
    // is already there.
    std::filesystem::remove_all(dir.path() + "/CARDS.FYL");
    std::filesystem::remove_all(dir.path() + "/CARDS.MAP");
    ASSERT_TRUE(create(type).ok()) << type;
    ASSERT_TRUE(store(1, "one").complete());
    ASSERT_TRUE(store(2, "two").complete());
    EXPECT_EQ(count(), 2) << type;
    ASSERT_TRUE(reopen().ok());
    EXPECT_TRUE(files.slot(kSlot).indexed());
    EXPECT_EQ(count(), 2) << type;
    EXPECT_EQ(read(1), "one") << type;
    EXPECT_EQ(read(2), "two") << type;
  }
}

TEST_F(CardFileTest, OpeningAndCreatingSayWhatStoodInTheWay) {
  // No file has been made yet, so this is the plain case of a name that is not found.
  EXPECT_EQ(reopen().message(), message::kUnableToOpen);
  ASSERT_TRUE(create(storage::file_type::kFixed).ok());
  // A second CardFiles stands in for another user of the same file, with its own slots and locks.
  storage::CardFiles other;
  EXPECT_EQ(open_card_file(other, fs, kSlot, name).message(), message::kFileInUse)
      << "the slot that created it holds it";
  // The slot has just been reset, so what stands in the way now is the existing file and not a
  // lock.
  EXPECT_EQ(create(storage::file_type::kFixed).message(), message::kFilePresent);
}

TEST_F(CardFileTest, AReadErrorOnRecord5FailsThatRecordOnly) {
  ASSERT_TRUE(create(storage::file_type::kFixed).ok());
  for (int n = 1; n <= 6; ++n) ASSERT_TRUE(store(n, "record " + std::to_string(n)).complete());
  // The error lies three bytes into record 5, so the reads of records 4 and 6 do not touch it.
  faults("CARDS.FYL").read_error_at = record_offset(5) + 3;
  ASSERT_TRUE(reopen().ok());
  EXPECT_EQ(read(4), "record 4");
  const storage::ReadResult fifth = files.read_record(kSlot, 5);
  EXPECT_EQ(fifth.status.kind(), Failure::kRead);
  EXPECT_EQ(fifth.status.message(), storage_message::kRecordUnreadable);
  EXPECT_EQ(fifth.status.file(), "CARDS.FYL");
  EXPECT_EQ(fifth.status.reason(), "Input/output error");
  // The buffer still held record 4 from the read before. Emptying it on failure keeps that old
  // text from being taken for record 5.
  EXPECT_EQ(files.record_buffer()[0], storage::kTextEnd) << "nothing of it is taken for a record";
  EXPECT_EQ(read(6), "record 6");
}

TEST_F(CardFileTest, NoSpaceHalfWayThroughASaveKeepsWhatWasStored) {
  ASSERT_TRUE(create(storage::file_type::kVlr).ok());
  ASSERT_TRUE(store(1, "kept").complete());
  // Ten bytes are fewer than the new record needs, so the write starts and runs out of space part
  // of the way.
  faults("CARDS.FYL").space_left = 10;
  ASSERT_TRUE(reopen().ok());
  const StoreResult cut = store(2, "a record longer than the space that is left");
  EXPECT_FALSE(cut.stored());
  EXPECT_EQ(cut.written.kind(), Failure::kNoSpace);
  EXPECT_EQ(cut.written.message(), storage_message::kRecordNotSaved);
  EXPECT_EQ(cut.written.error(), ENOSPC);
  ASSERT_TRUE(reopen().ok());
  // The count after reopening shows that the half-written record was not taken into the file.
  EXPECT_EQ(count(), 1);
  EXPECT_EQ(read(1), "kept");
}

TEST_F(CardFileTest, ARecordWhoseBitsTheIndexCannotTakeIsNotWritten) {
  ASSERT_TRUE(create(storage::file_type::kFixed).ok());
  // Offset 612 lies in the second 512 bytes of the index, behind its header. The new bits are
  // written there before the record itself, so this failure comes early enough to hold the record
  // back.
  faults("CARDS.MAP").write_error_at = 512 + 100;  // inside block 1
  ASSERT_TRUE(reopen().ok());
  const StoreResult half = store(1, "text");
  EXPECT_FALSE(half.stored()) << "no search would find it";
  EXPECT_EQ(half.written.message(), storage_message::kRecordNotSaved);
  EXPECT_EQ(count(), 0);
}

TEST_F(CardFileTest, AnIndexWriteThatFailsAfterTheRecordIsTheIndexStep) {
  ASSERT_TRUE(create(storage::file_type::kFixed).ok());
  ASSERT_TRUE(store(1, "text").complete());
  // The first block write (the new bits) goes through; the second fails.
  faults("CARDS.MAP").writes_left = 1;
  ASSERT_TRUE(reopen().ok());
  // The new text replaces record 1. Its bits go into the index first, then the record is written,
  // and the second index write that follows is the one that fails.
  const StoreResult half = store(1, "longer text");
  // The record counts as stored because it is in the file. The failure is reported in the result's
  // index step, and complete() is false.
  EXPECT_TRUE(half.stored());
  EXPECT_EQ(half.indexed.message(), message::kIndexNotUpdated);
  EXPECT_FALSE(half.complete());
}

// An index damaged so that it lost the places of records 4 and 5: record 5
// saved again goes to its own position, where its signature strings go, and
// not to 4, the first free one.
TEST_F(CardFileTest, ARecordSavedAfterFreePositionsTakesItsOwnPlace) {
  ASSERT_TRUE(create(storage::file_type::kVlr).ok());
  for (int n = 1; n <= 6; ++n) ASSERT_TRUE(store(n, "record " + std::to_string(n)).complete());
  // The files are given up before the index is changed behind the editor's back.
  files.reset_slot(kSlot);
  // Block 1 begins with sixteen 4-byte places, 64 bytes in all, then sixteen 2-byte lengths, 32
  // more. The signature area follows at 96.
  constexpr std::size_t kBlock1 = 608, kLengths = kBlock1 + 64, kArea = kBlock1 + 96;
  std::string map = dir.read("CARDS.MAP");
  for (std::size_t p : {4, 5}) {
    // With place and length both set to 0xFF bytes, the position reads as free.
    map.replace(kBlock1 + 4 * p, 4, "\xFF\xFF\xFF\xFF");
    map.replace(kLengths + 2 * p, 2, "\xFF\xFF");
  }
  dir.write("CARDS.MAP", map);
  ASSERT_TRUE(reopen().ok());
  const std::string text = "fifth again";
  ASSERT_TRUE(store(5, text).complete());
  EXPECT_EQ(read(5), text);
  // Record 4 stays lost. Had record 5 gone to the first free position, its text would turn up
  // here.
  EXPECT_EQ(read(4), "<" + std::string(storage_message::kRecordUnreadable) + ">");
  EXPECT_EQ(read(6), "record 6");
  // Column 5 of the block holds exactly the bits of the new text.
  const std::vector<std::uint8_t> stored_text(text.begin(), text.end() + 1);
  std::array<std::uint8_t, storage::index_format::kSignatureAreaSize> expected{};
  index::compute_signature(1, 5, stored_text, expected);
  map = dir.read("CARDS.MAP");
  const auto stored = std::span(reinterpret_cast<const std::uint8_t*>(map.data()) + kArea, expected.size());
  // Each 16-bit word of the area keeps one bit per column, and the mask picks the bit of record 5.
  // The other columns hold the bits of other records, so they are left out of the comparison.
  const std::uint16_t column = index::column_mask(5);
  for (std::size_t w = 0; w < storage::index_format::kSignatureWords; ++w)
    ASSERT_EQ(storage::decode_fixed16(stored, 2 * w) & column, storage::decode_fixed16(expected, 2 * w) & column)
        << "word " << w;
}

TEST_F(CardFileTest, AFailingSyncIsReportedAfterTheRecordIsWritten) {
  ASSERT_TRUE(create(storage::file_type::kFixed).ok());
  // The sync fails on the index alone, while the writes to both files go through.
  faults("CARDS.MAP").fail_sync = true;
  ASSERT_TRUE(reopen().ok());
  const StoreResult unsynced = store(1, "text");
  // The record is written and can be read; what failed is the promise that it has reached the
  // disk. That is why the result keeps synced apart from written.
  EXPECT_TRUE(unsynced.stored());
  EXPECT_EQ(unsynced.synced.kind(), Failure::kSync);
  EXPECT_EQ(unsynced.synced.message(), message::kNotOnDisk);
  EXPECT_EQ(unsynced.synced.error(), EIO);
  EXPECT_FALSE(unsynced.complete());
}

TEST_F(CardFileTest, ReadersShareALockThatKeepsWritersOut) {
  ASSERT_TRUE(create(storage::file_type::kFixed).ok());
  // The slot that created the file holds it against others and must let go before a reader can
  // open it.
  files.reset_slot(kSlot);
  storage::CardFiles reader, other_reader, writer;
  ASSERT_TRUE(open_card_file(reader, fs, kSlot, name, {}, storage::file_type::kAscii, Lock::kShared).ok());
  EXPECT_TRUE(open_card_file(other_reader, fs, kSlot, name, {}, storage::file_type::kAscii, Lock::kShared).ok());
  // Without a lock argument the file is opened for writing, which needs it alone.
  const Status refused = open_card_file(writer, fs, kSlot, name);
  EXPECT_EQ(refused.message(), message::kFileInUse);
  // Both readers have to leave, since a single shared lock is enough to refuse the writer.
  reader.reset_slot(kSlot);
  other_reader.reset_slot(kSlot);
  ASSERT_TRUE(open_card_file(writer, fs, kSlot, name).ok());
  // The lock works the other way as well: while the writer has the file, a reader is refused.
  EXPECT_EQ(open_card_file(reader, fs, kSlot, name, {}, storage::file_type::kAscii, Lock::kShared).message(),
            message::kFileInUse);
}

TEST_F(CardFileTest, RecordsStoredInABatchAreCommittedAndCountedAtTheEnd) {
  ASSERT_TRUE(create(storage::file_type::kVlr).ok());
  for (std::int32_t r = 1; r <= 20; ++r) {
    auto buffer = files.record_buffer();
    std::fill(buffer.begin(), buffer.end(), std::uint8_t{0});
    buffer[0] = static_cast<std::uint8_t>('a' + r);
    // With Commit::kLater the record is written while the count and the sync are put off, so the
    // test asks for stored() and not for complete().
    ASSERT_TRUE(store_record(files, kSlot, r, Commit::kLater).stored());
  }
  EXPECT_EQ(count(), 0);  // not counted yet
  // A single commit brings the count up to all 20 records, where storing one by one does it each
  // time.
  ASSERT_TRUE(commit_files(files, kSlot).ok());
  EXPECT_EQ(count(), 20);
  faults("CARDS.FYL").fail_sync = true;
  ASSERT_TRUE(reopen().ok());
  // Nothing was stored since reopening, and the failed sync is still reported.
  EXPECT_EQ(commit_files(files, kSlot).message(), message::kNotOnDisk);
}

TEST_F(CardFileTest, AnIndexRebuiltWithoutAScreenReplacesTheOldOneWhenComplete) {
  ASSERT_TRUE(create(storage::file_type::kFixed).ok());
  for (std::int32_t r = 1; r <= 10; ++r) ASSERT_TRUE(store(r, "card").complete());
  std::vector<std::int32_t> seen;
  int started = 0, finished = 0;
  // The three callbacks are called at the start, for each record and at the end. The middle one
  // uses the comma operator to note the record number and then answer true.
  IndexProgress progress{[&] { ++started; }, [&](std::int32_t n) { return seen.push_back(n), true; }, [&] { ++finished; }};
  ASSERT_TRUE(rebuild_index(files, fs, kSlot, 4, progress).ok());
  EXPECT_EQ(started, 1);
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(seen.size(), 10u);
  EXPECT_EQ(files.slot(kSlot).strings_per_record, 4);
  // With four strings a record, the 16 columns of a block serve four records. Records 0 to 10 need
  // three blocks, and the header makes the fourth 512 bytes.
  EXPECT_EQ(std::filesystem::file_size(dir.path() + "/CARDS.MAP"), 4u * 512u);  // header and records 0-11
  // The new index is built under a name with ~ and takes the old one's place once complete, so no
  // file of that name is left behind.
  EXPECT_FALSE(std::filesystem::exists(dir.path() + "/CARDS.MAP~"));
  ASSERT_TRUE(reopen().ok());
  // The slot was opened anew, so the 4 now comes from the index file and not from what the rebuild
  // left in memory.
  EXPECT_EQ(files.slot(kSlot).strings_per_record, 4);
}

// The signature cache records the path the index has for good: the one it
// was opened by, and after a rebuild the index's own name, not the name it
// was built under.
TEST_F(CardFileTest, TheSignatureCacheRecordsTheIndexsOwnPath) {
  // The caches get a directory of their own, apart from the card files.
  fylo::testing::TempDir caches;
  files.use_signature_caches({caches.path(), {}});
  const auto recorded_path = [&] {
    // The cache file is found by the identity of the open index, so the slot must have an index
    // whenever this is called.
    const auto id = files.slot(kSlot).index.id();
    std::ifstream file(storage::signature_cache_path(caches.path(), *id), std::ios::binary);
    storage::SignatureCacheHeaderBytes bytes{};
    file.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    const auto header = storage::decode_signature_cache_header(bytes);
    return header ? header->index_path : "<no header>";
  };
  // The file starts without an index, so the rebuild below makes its first one.
  ASSERT_TRUE(create(storage::file_type::kFixed, false).ok());
  for (std::int32_t r = 1; r <= 3; ++r) ASSERT_TRUE(store(r, "card").complete());
  ASSERT_TRUE(rebuild_index(files, fs, kSlot, 2, {}).ok());
  EXPECT_EQ(recorded_path(), dir.path() + "/CARDS.MAP");
  ASSERT_TRUE(reopen().ok());
  // With the cache files deleted, the next request has to write a new one, and its header then
  // shows the path that opening recorded.
  std::filesystem::remove_all(caches.path() + "/fylo");
  ASSERT_NE(files.signature_cache(kSlot), nullptr);
  EXPECT_EQ(recorded_path(), dir.path() + "/CARDS.MAP");
}

// Opening with what it noticed, and saving with what it said.
class MisnamedFileTest : public CardFileTest {
 protected:
  // Opens in two steps, as a dialog would: open_source_file takes the file, and finish_open sorts
  // out its index and type. What was noticed goes to notices, and questions counts how often the
  // type had to be asked for.
  Status open_as(storage::CardFiles& into, std::string_view typed, std::vector<Status>* notices = nullptr,
                 int* questions = nullptr) {
    storage::NameBuffer other{std::string(typed), storage::extension_kind(typed)};
    into.reset_slot(kSlot);
    Status opened = open_source_file(into, fs, kSlot, other);
    if (!opened.ok()) return opened;
    opened = finish_open(
        into, fs, kSlot, other, [&](const Status& s) { if (notices) notices->push_back(s); },
        [&] {
          // Called when the type is not known from an index. It answers with a text file whose
          // records are separated by the delimiter pair 13, 13.
          if (questions) ++*questions;
          into.slot(kSlot).delimiter = {13, 13};
          return storage::file_type::kAscii;
        });
    // A failure in the second step leaves the first file open, so the slot is reset to give it up.
    if (!opened.ok()) into.reset_slot(kSlot);
    return opened;
  }
};

TEST_F(MisnamedFileTest, ATextFileBesideACardFileOpensWithoutTheCardFilesIndex) {
  ASSERT_TRUE(create(storage::file_type::kFixed).ok());
  for (int n = 1; n <= 6; ++n) ASSERT_TRUE(store(n, "card " + std::to_string(n)).complete());
  files.reset_slot(kSlot);
  dir.write("CARDS.TXT", std::string(300, 't'));
  // The bytes of the index are kept to show below that a store into the text file leaves them
  // unchanged.
  const std::string map = dir.read("CARDS.MAP");
  std::vector<Status> notices;
  int questions = 0;
  ASSERT_TRUE(open_as(files, "CARDS.TXT", &notices, &questions).ok());
  ASSERT_EQ(notices.size(), 1u);
  // The index is found by the base name CARDS, but it belongs to CARDS.FYL. It is reported and
  // left out, and the file still opens.
  EXPECT_EQ(notices[0].message(), storage_message::kIndexNotThisFile);
  EXPECT_EQ(questions, 1) << "the type questions are asked";
  EXPECT_EQ(files.slot(kSlot).file_type, storage::file_type::kAscii);
  EXPECT_FALSE(files.slot(kSlot).indexed());
  // The text file has no index, so the test asks for stored() alone.
  EXPECT_TRUE(store(5, "appended").stored());
  EXPECT_EQ(dir.read("CARDS.MAP"), map) << "the card file's index is untouched";
  EXPECT_EQ(dir.read("CARDS.TXT").substr(0, 300), std::string(300, 't'));
}

TEST_F(MisnamedFileTest, TwoCardFilesOfOneBaseNameAreNeverOpenAtOnce) {
  ASSERT_TRUE(create(storage::file_type::kFixed).ok());
  ASSERT_TRUE(store(1, "one").complete());
  // The copy has the same contents and the same base name, so both card files lead to the one
  // CARDS.MAP.
  std::filesystem::copy_file(dir / "CARDS.FYL", dir / "CARDS.BAK");
  storage::CardFiles other;
  // CARDS.BAK itself is free. The index is what the first slot still holds.
  EXPECT_EQ(open_as(other, "CARDS.BAK").message(), message::kIndexInUse);
  files.reset_slot(kSlot);
  EXPECT_TRUE(open_as(other, "CARDS.BAK").ok()) << "once the first is closed";
}

TEST_F(MisnamedFileTest, ABuildNeverEmptiesTheIndexOfAnotherOpenFile) {
  ASSERT_TRUE(create(storage::file_type::kFixed).ok());
  ASSERT_TRUE(store(1, "one").complete());
  // With CARDS.FYL renamed, its name is free again and the build is not stopped by an existing
  // file. What is left to protect is the index, now used by CARDS.BAK.
  std::filesystem::rename(dir / "CARDS.FYL", dir / "CARDS.BAK");
  files.reset_slot(kSlot);
  const std::string map = dir.read("CARDS.MAP");
  storage::CardFiles other;
  ASSERT_TRUE(open_as(other, "CARDS.BAK").ok());
  EXPECT_EQ(create(storage::file_type::kFixed).message(), message::kIndexInUse);
  // The refusal has to come before the index is opened for a new build, since that would empty it.
  EXPECT_EQ(dir.read("CARDS.MAP"), map);
  EXPECT_FALSE(std::filesystem::exists(dir / "CARDS.FYL")) << "the build made nothing";
}

TEST_F(MisnamedFileTest, AnIndexThatCannotBeWrittenIsNamedAndLeftOut) {
  ASSERT_TRUE(create(storage::file_type::kFixed).ok());
  ASSERT_TRUE(store(1, "one").complete());
  files.reset_slot(kSlot);
  ::chmod((dir / "CARDS.MAP").c_str(), 0444);
  std::vector<Status> notices;
  ASSERT_TRUE(open_as(files, "CARDS.FYL", &notices).ok());
  ASSERT_EQ(notices.size(), 1u);
  // An index that cannot be updated would fall behind the records, so the file is opened without
  // it and the notice says why.
  EXPECT_EQ(notices[0].message(), storage_message::kIndexReadOnly);
  EXPECT_FALSE(files.slot(kSlot).indexed());
}

TEST_F(MisnamedFileTest, AFailedSaveOnAFullDiskLeavesTheFileAsItWas) {
  for (int type : {storage::file_type::kFixed, storage::file_type::kVlr}) {
    std::filesystem::remove(dir / "CARDS.FYL");
    std::filesystem::remove(dir / "CARDS.MAP");
    ASSERT_TRUE(create(type).ok());
    ASSERT_TRUE(store(1, "kept").complete());
    // The whole file is compared, header included, so a failed store must also undo the bytes it
    // managed to write.
    const std::string before = dir.read("CARDS.FYL");
    faults("CARDS.FYL").space_left = 10;
    ASSERT_TRUE(reopen().ok());
    EXPECT_FALSE(store(2, std::string(3200, 'u')).stored()) << type;
    EXPECT_EQ(dir.read("CARDS.FYL"), before) << type;
    // The plan outlives the pass. Without lifting the limit, creating the file for the next type
    // would run out of space too.
    faults("CARDS.FYL").space_left = -1;
  }
}

TEST_F(MisnamedFileTest, ABuildOnAFullDiskLeavesNoFiles) {
  // A hundred bytes do not even hold the 512-byte header of the index, so the build fails after it
  // has begun and has to remove both files.
  faults("CARDS.MAP").space_left = 100;
  EXPECT_FALSE(create(storage::file_type::kFixed).ok());
  EXPECT_FALSE(std::filesystem::exists(dir / "CARDS.FYL"));
  EXPECT_FALSE(std::filesystem::exists(dir / "CARDS.MAP"));
}

TEST_F(MisnamedFileTest, AFileDeletedWhileOpenIsNotSavedTo) {
  ASSERT_TRUE(create(storage::file_type::kFixed).ok());
  // On a POSIX system an open file can still be written after its name is removed, and the data is
  // lost when it is closed. The store has to notice the missing name itself.
  std::filesystem::remove(dir / "CARDS.FYL");
  EXPECT_EQ(store(1, "lost").written.message(), storage_message::kFileGone);
}

TEST_F(MisnamedFileTest, ANameWithoutABaseNameIsRefused) {
  // Each of these is an extension with nothing before it, with or without a directory, so there is
  // no base name to make an index name from.
  for (std::string_view typed : {"/.FYL", "../.FYL", ".FYL"}) {
    name = {std::string(typed), storage::ExtensionKind::kOther};
    EXPECT_EQ(create(storage::file_type::kFixed).message(), message::kNoBaseName) << typed;
  }
  EXPECT_FALSE(std::filesystem::exists(dir / ".FYL"));
  EXPECT_FALSE(std::filesystem::exists(dir / ".MAP"));
}

TEST_F(MisnamedFileTest, ANameTypedWithLettersBeyondAsciiFindsItsFile) {
  // The name on disk is in UTF-8, where é is the two bytes C3 A9. The typed name has it as one
  // byte and in capitals, so both the coding and the case must be bridged.
  dir.write("caf\xC3\xA9.txt", "une\n\ndeux\n\n");
  ASSERT_TRUE(open_as(files, "CAF\x82.TXT").ok()) << "code page 437 \\x82 is U+00E9";
  // The records of this text file are numbered from 0, and an empty line ends each of them.
  EXPECT_EQ(read(0), "une");
}

}  // namespace
}  // namespace fylo::files
