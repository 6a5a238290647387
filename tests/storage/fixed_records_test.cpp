// Fixed-length card files made by hand, read and written by record number.
#include <gtest/gtest.h>

#include "storage_test_support.h"

namespace fylo::storage {
namespace {

using testing::Bytes;
using namespace std::literals;

class FixedRecordsTest : public testing::StorageTest {
 protected:
  // Must agree with the record size in the header below, written there as text in five columns.
  static constexpr std::size_t kSize = 40;

  void SetUp() override {
    testing::HeaderValues values;
    values.record_size = "   40";
    Bytes file = testing::make_header(values);
    auto add = [&](std::string_view text, std::size_t length = kSize) {
      Bytes r(length, 0);
      std::copy(text.begin(), text.end(), r.begin());
      file.insert(file.end(), r.begin(), r.end());
    };
    // The sv literal carries the zero byte and what follows into the file; reading has to stop at
    // the zero and give just "first".
    add("first\0junk after the zero byte"sv);
    add(std::string(kSize, 'x'));
    add("");
    add("partial", kSize / 2);  // half a record at the end
    testing::write_file(path("CARDS.FYL"), file);
    open_card_file(1, "CARDS.FYL");
  }
};

// The file has 256 + 3 * 40 + 20 = 396 bytes; the 140 after the header make three records of 40,
// and the 20 left over are not counted.
TEST_F(FixedRecordsTest, CountsWholeRecordsOnly) {
  EXPECT_EQ(files.record_count(1), 3);
  EXPECT_EQ(files.slot(1).record_count, 3);
}

TEST_F(FixedRecordsTest, ReadsRecordsByNumber) {
  struct {
    std::int32_t n;
    std::string expected;
  } cases[] = {
      {1, "first"}, {2, std::string(kSize, 'x')}, {3, ""}, {4, "partial"}, {5, ""}, {1000000, ""}, {0, ""}, {-1, ""},
  };
  for (const auto& c : cases) {
    // Filled anew for each case, so that an empty result means the read cleared the buffer and did
    // not just leave it alone.
    set_record("stale text from an earlier record");
    (void)files.read_record(1, c.n);
    EXPECT_EQ(record_text(), c.expected) << c.n;
  }
}

TEST_F(FixedRecordsTest, WritesTheFirstRecordSizeBytesAtTheRecordsPlace) {
  set_record("second, rewritten");
  EXPECT_TRUE(files.write_record(1, 2).ok());
  const Bytes file = testing::read_file(path("CARDS.FYL"));
  // Record n starts at 256 + (n - 1) * 40, so record 2 covers bytes 296 to 335.
  const Bytes stored(file.begin() + 256 + kSize, file.begin() + 256 + 2 * kSize);
  Bytes expected(kSize, 0xEE);  // the buffer's bytes after the text go along
  const std::string_view text = "second, rewritten";
  std::copy(text.begin(), text.end(), expected.begin());
  expected[text.size()] = 0;
  EXPECT_EQ(stored, expected);
  (void)files.read_record(1, 2);
  EXPECT_EQ(record_text(), "second, rewritten");
  EXPECT_EQ(files.record_count(1), 3);
}

TEST_F(FixedRecordsTest, WritingThePartialRecordCompletesIt) {
  set_record("four");
  // Record 4 starts at 376, where the half record lies: the write covers its 20 bytes and takes
  // the file to 416.
  ASSERT_TRUE(files.write_record(1, 4).ok());
  EXPECT_EQ(files.record_count(1), 4);
  set_record("five");
  ASSERT_TRUE(files.write_record(1, 5).ok());
  EXPECT_EQ(files.record_count(1), 5);
  EXPECT_EQ(testing::read_file(path("CARDS.FYL")).size(), 256 + 5 * kSize);
}

}  // namespace
}  // namespace fylo::storage
