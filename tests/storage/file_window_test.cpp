// The read-ahead window: whatever the pattern of reads (in order, far apart,
// back and forth, up to the end of the file), each hands out exactly the
// file's bytes at its offset, the window growing, shrinking to the pages of
// one record and starting again as it goes.
#include "storage/file_window.h"

#include <gtest/gtest.h>

#include <random>

#include "storage/storage_test_support.h"

namespace fylo::storage {
namespace {

TEST(FileWindow, HandsOutTheFilesBytesForEveryPatternOfReads) {
  testing::TempDir dir;
  std::mt19937 random(3);
  testing::Bytes content(3 * 1024 * 1024 + 123);
  for (auto& b : content) b = static_cast<std::uint8_t>(random());
  testing::write_file(dir / "F", content);
  console::File file = console::File::open(dir / "F");
  ASSERT_TRUE(file.is_open());
  const auto size = static_cast<std::int64_t>(content.size());

  FileWindow window;
  std::int64_t offset = 0;
  for (int k = 0; k < 4000; ++k) {
    // Steps of a dense run, of records far apart, and jumps anywhere.
    const int kind = static_cast<int>(random() % 10);
    if (kind < 5)
      offset += static_cast<std::int64_t>(random() % 600);
    else if (kind < 8)
      offset += 8000 + static_cast<std::int64_t>(random() % 60000);
    else
      offset = static_cast<std::int64_t>(random() % static_cast<std::uint32_t>(size + 10));
    if (offset > size + 5) offset = static_cast<std::int64_t>(random() % 1000);
    const std::size_t length = 1 + random() % (kind == 9 ? 200000 : 5000);
    const auto bytes = window.read(file, offset, length);
    ASSERT_TRUE(bytes.has_value()) << k;
    const std::size_t expected =
        offset >= size ? 0 : std::min<std::size_t>(length, static_cast<std::size_t>(size - offset));
    ASSERT_EQ(bytes->size(), expected) << k << " at " << offset;
    ASSERT_TRUE(std::equal(bytes->begin(), bytes->end(), content.begin() + std::min(offset, size))) << k;
  }
}

}  // namespace
}  // namespace fylo::storage
