// A save killed at every instant: the files are left as they are after the
// first k writes of a save, for every k, as a kill -9 leaves them (what was
// written stays, nothing after it happens). Reopened, every file must keep
// the invariants of support/card_file_check.h, the record saved must be its
// old or its new text, and the other records must be untouched; a VLR file
// indexed afresh must find each record once.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "console/file_faults.h"
#include "files/card_file.h"
#include "storage/record_text.h"
#include "support/card_file_check.h"
#include "support/temp_dir.h"

namespace fylo::files {
namespace {

// Each case builds a four-record card file once, keeps its bytes in memory, and replays one save
// from those bytes with a growing budget of writes. The budget lives in a fault plan shared with
// the file system, so setting writes_left steers the save in progress. make() has to run first,
// because writes_of() and put_back() restore what it captured. Resetting the slot stands for the
// end of the process, and the result is judged on the reopened file with the limit lifted.
constexpr int kSlot = 1;
const std::vector<std::string> kRecords = {"Smith John 12 High Street", "Jones Mary Philadelphia",
                                           "Brown Ann Baltimore harbour", "White Tom Colour and color"};

// record counts from 1. make() stores four records, so 5 means a record appended at the end.
struct Save {
  const char* what;
  int type;
  int strings_per_record;
  std::int32_t record;
  std::string text;
};

class KillSafeSaveTest : public ::testing::Test {
 protected:
  KillSafeSaveTest() { fs.inject_faults(plan); }

  void make(const Save& save) {
    files.reset_slot(kSlot);
    // The previous case's files must not be mistaken for this one's. Removing a file that is not
    // there is no error, so the first case passes too.
    for (const char* file : {"CARDS.FYL", "CARDS.MAP", "NEW.MAP"}) std::filesystem::remove(dir / file);
    storage::FileSlot& s = files.slot(kSlot);
    s.file_type = save.type;
    s.record_size = 40;
    s.set_strings_per_record(save.strings_per_record);
    ASSERT_TRUE(create_card_file(files, fs, kSlot, name).ok());
    for (std::size_t i = 0; i < kRecords.size(); ++i)
      ASSERT_TRUE(store(static_cast<std::int32_t>(i + 1), kRecords[i]).complete());
    // The slot is reset before the bytes are read, so the copies hold the files as a later open
    // finds them.
    files.reset_slot(kSlot);
    source_ = dir.read("CARDS.FYL");
    index_ = dir.read("CARDS.MAP");
  }
  // Source and index go back as a pair, since a cut-off save may have changed either one.
  void put_back() const {
    dir.write("CARDS.FYL", source_);
    dir.write("CARDS.MAP", index_);
  }
  StoreResult store(std::int32_t n, std::string_view text) {
    auto buffer = files.record_buffer();
    // The buffer is shared by all stores, and store_record() is given no text or length. Without
    // the zeros, "Smith John" (10 characters) would be followed by the tail of an earlier, longer
    // text.
    std::fill(buffer.begin(), buffer.end(), std::uint8_t{0});
    std::copy(text.begin(), text.end(), buffer.begin());
    return store_record(files, kSlot, n);
  }
  // The writes a whole save makes.
  std::int64_t writes_of(const Save& save) {
    put_back();
    constexpr std::int64_t kMany = 1'000'000;
    // The limit is set before the open, so k later counts writes from the same starting point as
    // this total.
    faults().writes_left = kMany;
    EXPECT_TRUE(open_card_file(files, fs, kSlot, name).ok());
    EXPECT_TRUE(store(save.record, save.text).complete());
    files.reset_slot(kSlot);
    // The budget used up is the count: 999,995 left of 1,000,000 would mean 5 writes. It is read
    // after the reset, so a write made there counts as well.
    const std::int64_t writes = kMany - faults().writes_left;
    faults().writes_left = -1;
    return writes;
  }
  // The placeholder equals no record's text, so an unreadable record fails the comparison and
  // shows up by name in the message.
  std::string text_of(std::int32_t n) {
    const storage::ReadResult r = files.read_record(kSlot, n);
    return r.ok() ? testing::buffer_text(files) : "<unreadable>";
  }
  // Both files share the faults of their common name.
  console::FileFaults& faults() { return (*plan)["CARDS"]; }

  // The folder comes before the file system that is built on its path, and before the card files,
  // so it is destroyed after both.
  fylo::testing::TempDir dir;
  std::shared_ptr<console::FaultPlan> plan = std::make_shared<console::FaultPlan>();
  console::FileSystem fs{dir.path()};
  storage::CardFiles files;
  const storage::NameBuffer name{"CARDS.FYL", storage::ExtensionKind::kOther};

 private:
  std::string source_, index_;
};

TEST_F(KillSafeSaveTest, AKillAtAnyWriteOfASaveLosesNothing) {
  // 85 characters against the 27 of the old third record, so the text cannot fit in the old one's
  // place.
  const std::string longer = "Brown Ann moved to a much longer address in Philadelphia, with more words than before";
  const Save saves[] = {
      {"fixed, same length", storage::file_type::kFixed, 1, 2, "Jones Mary Baltimore!!!"},
      {"fixed, new record", storage::file_type::kFixed, 4, 5, "Green Pat Zanzibar"},
      {"VLR, shorter in place", storage::file_type::kVlr, 1, 1, "Smith John"},
      {"VLR, grows and moves", storage::file_type::kVlr, 2, 3, longer},
      {"VLR, grows and moves, dense", storage::file_type::kVlr, 16, 3, longer},
      {"VLR, new record", storage::file_type::kVlr, 1, 5, "Green Pat Zanzibar"},
  };
  for (const Save& save : saves) {
    SCOPED_TRACE(save.what);
    make(save);
    const std::int64_t writes = writes_of(save);
    // With two writes or more, at least one kill falls between writes: for two, k = 1.
    ASSERT_GE(writes, 2);
    // For an appended record the old text is a marker that no read returns, so once the record is
    // counted it must read as the new text.
    const std::string old_text = save.record <= static_cast<std::int32_t>(kRecords.size())
                                     ? kRecords[static_cast<std::size_t>(save.record - 1)]
                                     : "<none>";
    // Both ends are included: k = 0 lets no write through, and k = writes lets the whole save
    // finish.
    for (std::int64_t k = 0; k <= writes; ++k) {
      SCOPED_TRACE("killed after write " + std::to_string(k));
      put_back();
      faults().writes_left = k;
      // Opening must succeed even at k = 0, so it may not depend on a write. The store's own
      // result is ignored, as a cut-off save may well report failure.
      ASSERT_TRUE(open_card_file(files, fs, kSlot, name).ok());
      (void)store(save.record, save.text);
      // The slot is reset while the limit still holds. Lifting it first would let the reset write
      // what a killed process could not.
      files.reset_slot(kSlot);
      faults().writes_left = -1;

      ASSERT_TRUE(open_card_file(files, fs, kSlot, name).ok());
      EXPECT_EQ(testing::check_card_file(files, kSlot), "");
      for (std::size_t i = 0; i < kRecords.size(); ++i) {
        const auto n = static_cast<std::int32_t>(i + 1);
        if (n == save.record) continue;
        EXPECT_EQ(text_of(n), kRecords[i]);
      }
      // A killed append may leave the count at 4. That is the old state, and there is no record 5
      // to read.
      if (save.record <= files.record_count(kSlot)) {
        const std::string now = text_of(save.record);
        EXPECT_TRUE(now == old_text || now == save.text) << now;
      }
      if (save.type == storage::file_type::kVlr) {
        // This comes after the checks above, which must see the index the kill left and not a
        // rebuilt one.
        ASSERT_TRUE(testing::reindex_card_file(files, fs, kSlot, dir / "NEW.MAP", save.strings_per_record).ok());
        EXPECT_EQ(testing::check_card_file(files, kSlot), "") << "indexed afresh";
      }
      files.reset_slot(kSlot);
    }
  }
}

}  // namespace
}  // namespace fylo::files
