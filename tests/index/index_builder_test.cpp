// Files Index: the blocks made in memory and written in runs come out byte
// for byte as the record-by-record build leaves the index file, the one
// that changes each block on the disk for every record.
#include "index/index_builder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>

#include "index/signature.h"
#include "storage/source_header_format.h"
#include "storage/storage_test_support.h"

namespace fylo::index {
namespace {

namespace testing = storage::testing;
using testing::Bytes;

// The index built record by record: each record's block read (or appended),
// its place and its signature written back.
void index_record_by_record(storage::CardFiles& files, int s) {
  storage::FileSlot& slot = files.slot(s);
  if (slot.file_type == storage::file_type::kFixed) {
    for (std::int32_t n = 1; n <= files.record_count(s); ++n) {
      ASSERT_TRUE(files.read_record(s, n).ok());
      ASSERT_TRUE(write_signature(files, s, n).ok());
    }
    return;
  }
  ASSERT_TRUE(files.append_index_block(s).status.ok());
  std::int64_t position = storage::header::kSize;
  for (std::int32_t n = 1;; ++n, position = -1) {
    const storage::ReadResult read = files.read_vlr_sequential(s, position);
    ASSERT_TRUE(read.ok());
    if (read.end_of_file) break;
    std::int32_t number = n;
    ASSERT_TRUE(files.read_index_block(s, number, 'A').ok());
    slot.set_place(slot.position_of(n), static_cast<std::int32_t>(read.position),
                   static_cast<std::int32_t>(read.length));
    ASSERT_TRUE(files.write_index_block(s, n).ok());
    ASSERT_TRUE(write_signature(files, s, n).ok());
  }
}

class IndexBuilderTest : public testing::StorageTest {
 protected:
  std::mt19937 random{5};

  std::string words() {
    static const char* const kWords[] = {"john", "Smith", "philadelphia", "a", "colour", "x", "\xC1lpha", "it's"};
    static const char* const kBetween[] = {" ", ", ", "\r", "\n", "\x12\r", "  "};
    std::string text;
    for (int w = 1 + static_cast<int>(random() % 40); w > 0; --w) {
      text += kWords[random() % 8];
      text += kBetween[random() % 6];
    }
    return text;
  }

  // The card file of `count` records, opened in slot 1 without an index.
  void make_file(bool vlr, int d, int count) {
    testing::HeaderValues values;
    values.file_type = vlr ? storage::file_type::kVlr : storage::file_type::kFixed;
    values.record_size = vlr ? "   32" : "  128";
    values.strings_per_record = d;
    Bytes bytes = testing::make_header(values);
    for (int n = 0; n < count; ++n) {
      std::string text = words();
      if (vlr) {
        text += '\0';
        if (random() % 4 == 0) text += std::string(random() % 40, '\0');  // room left by an edit
      } else {
        text.resize(128, '\0');
      }
      bytes.insert(bytes.end(), text.begin(), text.end());
    }
    testing::write_file(path("F.FYL"), bytes);
    open_card_file(1, "F.FYL");
    // A new index file, its header written and read, as Files Index makes it.
    storage::FileSlot& slot = files.slot(1);
    slot.set_strings_per_record(d);
    slot.index = console::File::create(path("F.MAP"));
    ASSERT_TRUE(files.write_header('M', 1).ok());
    ASSERT_TRUE(files.read_header(1, 'I').ok());
  }
};

TEST_F(IndexBuilderTest, BuildsTheIndexTheRecordByRecordBuildMakes) {
  // Counts around a block's end and past a run of blocks written at once
  // (one record a block at density 5).
  const int counts[] = {0, 1, 15, 16, 17, 40, 1000};
  for (const bool vlr : {false, true}) {
    for (const int d : {1, 2, 4, 8, 16}) {
      for (const int count : counts) {
        if (count == 1000 && d != 16) continue;
        SCOPED_TRACE(std::string(vlr ? "VLR" : "fixed") + " D=" + std::to_string(d) + " records=" +
                     std::to_string(count));
        make_file(vlr, d, count);
        storage::FileSlot& slot = files.slot(1);
        ASSERT_TRUE(slot.indexed());
        ASSERT_EQ(slot.strings_per_record, d);
        ASSERT_TRUE(index_records(files, 1).ok());
        const Bytes built = testing::read_file(path("F.MAP"));
        const std::int32_t last_block = slot.cached_block;

        // The same file's index again from its header block alone.
        std::filesystem::resize_file(path("F.MAP"), static_cast<std::uintmax_t>(slot.block_size));
        slot.cached_block = -1;
        index_record_by_record(files, 1);
        const Bytes expected = testing::read_file(path("F.MAP"));
        ASSERT_EQ(built.size(), expected.size());
        EXPECT_TRUE(built == expected);
        if (count > 0 || vlr) {
          EXPECT_EQ(last_block, slot.cached_block) << "the last block stays cached";
        }
        if (vlr && count > 0) {
          EXPECT_EQ(files.record_count(1), count);
        }
        files.reset_slot(1);
      }
    }
  }
}

}  // namespace
}  // namespace fylo::index
