// Card files made, opened and written through the operations the Files
// dialogs, the sample maker and the batch companion share, with faults
// injected at known offsets: every failure comes back with its text, and
// what was stored before it stays readable.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "console/file_faults.h"
#include "files/card_file.h"
#include "files/files_messages.h"
#include "storage/record_text.h"
#include "storage/source_header_format.h"
#include "storage/storage_messages.h"
#include "support/temp_dir.h"

namespace fylo::files {
namespace {

using storage::Failure;
using storage::Status;
namespace storage_message = storage::message;

constexpr int kSlot = 1;
constexpr std::int64_t kFixedSize = 64;

class CardFileTest : public ::testing::Test {
 protected:
  CardFileTest() { fs.inject_faults(plan); }

  // Verbs.
  Status create(int type, bool with_index = true) {
    files.reset_slot(kSlot);
    storage::FileSlot& s = files.slot(kSlot);
    s.file_type = type;
    s.record_size = static_cast<int>(kFixedSize);
    s.set_strings_per_record(1);
    return create_card_file(files, fs, kSlot, name, with_index);
  }
  StoreResult store(std::int32_t n, std::string_view text) {
    auto buffer = files.record_buffer();
    std::fill(buffer.begin(), buffer.end(), std::uint8_t{0});
    std::copy(text.begin(), text.end(), buffer.begin());
    return store_record(files, kSlot, n);
  }
  Status reopen() { return open_card_file(files, fs, kSlot, name); }
  std::string read(std::int32_t n) {
    const storage::ReadResult r = files.read_record(kSlot, n);
    if (!r.ok()) return "<" + std::string(r.status.message()) + ">";
    const auto buffer = files.record_buffer();
    return std::string(buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(storage::text_length(buffer) - 1));
  }
  std::int32_t count() { return files.slot(kSlot).record_count; }
  // Faults for the files opened from now on.
  console::FileFaults& faults(std::string_view file) { return (*plan)[file]; }
  std::int64_t record_offset(int n) const { return storage::header::kSize + (n - 1) * kFixedSize; }

  fylo::testing::TempDir dir;
  std::shared_ptr<console::FaultPlan> plan = std::make_shared<console::FaultPlan>();
  console::FileSystem fs{dir.path()};
  storage::CardFiles files;
  storage::NameBuffer name{"CARDS.FYL", storage::ExtensionKind::kOther};
};

TEST_F(CardFileTest, RecordsStoredAreThereWhenTheFileIsOpenedAgain) {
  for (int type : {storage::file_type::kFixed, storage::file_type::kVlr}) {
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
  EXPECT_EQ(reopen().message(), message::kUnableToOpen);
  ASSERT_TRUE(create(storage::file_type::kFixed).ok());
  storage::CardFiles other;
  EXPECT_EQ(open_card_file(other, fs, kSlot, name).message(), message::kFileInUse)
      << "the slot that created it holds it";
  EXPECT_EQ(create(storage::file_type::kFixed).message(), message::kFilePresent);
}

TEST_F(CardFileTest, AReadErrorOnRecord5FailsThatRecordOnly) {
  ASSERT_TRUE(create(storage::file_type::kFixed).ok());
  for (int n = 1; n <= 6; ++n) ASSERT_TRUE(store(n, "record " + std::to_string(n)).complete());
  faults("CARDS.FYL").read_error_at = record_offset(5) + 3;
  ASSERT_TRUE(reopen().ok());
  EXPECT_EQ(read(4), "record 4");
  const storage::ReadResult fifth = files.read_record(kSlot, 5);
  EXPECT_EQ(fifth.status.kind(), Failure::kRead);
  EXPECT_EQ(fifth.status.message(), storage_message::kRecordUnreadable);
  EXPECT_EQ(fifth.status.file(), "CARDS.FYL");
  EXPECT_EQ(fifth.status.reason(), "Input/output error");
  EXPECT_EQ(files.record_buffer()[0], storage::kTextEnd) << "nothing of it is taken for a record";
  EXPECT_EQ(read(6), "record 6");
}

TEST_F(CardFileTest, NoSpaceHalfWayThroughASaveKeepsWhatWasStored) {
  ASSERT_TRUE(create(storage::file_type::kVlr).ok());
  ASSERT_TRUE(store(1, "kept").complete());
  faults("CARDS.FYL").space_left = 10;
  ASSERT_TRUE(reopen().ok());
  const StoreResult cut = store(2, "a record longer than the space that is left");
  EXPECT_FALSE(cut.stored());
  EXPECT_EQ(cut.written.kind(), Failure::kNoSpace);
  EXPECT_EQ(cut.written.message(), storage_message::kRecordNotSaved);
  EXPECT_EQ(cut.written.error(), ENOSPC);
  ASSERT_TRUE(reopen().ok());
  EXPECT_EQ(count(), 1);
  EXPECT_EQ(read(1), "kept");
}

TEST_F(CardFileTest, ARecordWhoseBitsTheIndexCannotTakeIsNotWritten) {
  ASSERT_TRUE(create(storage::file_type::kFixed).ok());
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
  const StoreResult half = store(1, "longer text");
  EXPECT_TRUE(half.stored());
  EXPECT_EQ(half.indexed.message(), message::kIndexNotUpdated);
  EXPECT_FALSE(half.complete());
}

TEST_F(CardFileTest, AFailingSyncIsReportedAfterTheRecordIsWritten) {
  ASSERT_TRUE(create(storage::file_type::kFixed).ok());
  faults("CARDS.MAP").fail_sync = true;
  ASSERT_TRUE(reopen().ok());
  const StoreResult unsynced = store(1, "text");
  EXPECT_TRUE(unsynced.stored());
  EXPECT_EQ(unsynced.synced.kind(), Failure::kSync);
  EXPECT_EQ(unsynced.synced.message(), message::kNotOnDisk);
  EXPECT_EQ(unsynced.synced.error(), EIO);
  EXPECT_FALSE(unsynced.complete());
}

}  // namespace
}  // namespace fylo::files
