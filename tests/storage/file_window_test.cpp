// The read-ahead window: whatever the pattern of reads (in order, far apart,
// back and forth, up to the end of the file), each hands out exactly the
// file's bytes at its offset, the window growing, shrinking to the pages of
// one record and starting again as it goes; and the chunks read ahead on
// helper threads hand out the same bytes, the file's bytes as they are after
// a write the window was told of, and never stand in for a planned fault.
#include "storage/file_window.h"

#include <gtest/gtest.h>

#include <random>

#include "console/file_faults.h"
#include "storage/chunk_prefetch.h"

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

testing::Bytes random_bytes(std::size_t size, unsigned seed) {
  std::mt19937 random(seed);
  testing::Bytes content(size);
  for (auto& b : content) b = static_cast<std::uint8_t>(random());
  return content;
}

// Reads the way a search reads a file with records of every length: on
// from one record to the next, now and then passing some over.
struct RecordReader {
  FileWindow& window;
  console::File& file;
  const testing::Bytes& content;
  std::mt19937 random{7};
  std::int64_t offset = 0;
  bool prefetched = false;

  // Reads records until offset reaches end; false at the first read that
  // did not give the file's bytes.
  ::testing::AssertionResult read_to(std::int64_t end) {
    const auto size = static_cast<std::int64_t>(content.size());
    while (offset < end) {
      const std::size_t length = 1 + random() % 4800;
      const auto bytes = window.read(file, offset, length);
      prefetched = prefetched || window.prefetching();
      if (!bytes) return ::testing::AssertionFailure() << "no bytes at " << offset;
      const std::size_t expected =
          offset >= size ? 0 : std::min<std::size_t>(length, static_cast<std::size_t>(size - offset));
      if (bytes->size() != expected) return ::testing::AssertionFailure() << bytes->size() << " bytes at " << offset;
      if (!std::equal(bytes->begin(), bytes->end(), content.begin() + std::min(offset, size)))
        return ::testing::AssertionFailure() << "wrong bytes at " << offset;
      offset += static_cast<std::int64_t>(length);
      if (random() % 4 == 0) offset += static_cast<std::int64_t>(random() % 3000);  // passed over
    }
    return ::testing::AssertionSuccess();
  }
};

TEST(FileWindow, ChunksReadAheadHandOutTheFilesBytes) {
  testing::TempDir dir;
  // Not whole chunks, so that the last one read ahead is short.
  for (const std::size_t size : {std::size_t{9 * 1024 * 1024 + 77}, std::size_t{12 * FileWindow::kLargestChunk}}) {
    const testing::Bytes content = random_bytes(size, static_cast<unsigned>(size));
    testing::write_file(dir / "F", content);
    console::File file = console::File::open(dir / "F");
    ASSERT_TRUE(file.is_open());
    FileWindow window;
    RecordReader reader{window, file, content};
    ASSERT_TRUE(reader.read_to(static_cast<std::int64_t>(size) + 20000)) << size;
    EXPECT_TRUE(reader.prefetched) << size;
    // A jump back, and on again to the end.
    reader.offset = 123;
    ASSERT_TRUE(reader.read_to(static_cast<std::int64_t>(size) + 10)) << size;
  }
}

// Helpers that never start (the system made none) leave the taker to read
// each chunk itself, with the carry put before it all the same.
TEST(FileWindow, ChunksNoHelperReadsAreReadByTheTaker) {
  testing::TempDir dir;
  constexpr std::size_t kChunk = 4096;
  constexpr std::size_t kLead = 16;
  const testing::Bytes content = random_bytes(5 * kChunk + 100, 5);
  testing::write_file(dir / "F", content);
  console::File file = console::File::open(dir / "F");
  ASSERT_TRUE(file.is_open());
  ChunkPrefetch prefetch(file.shared_reader(), 0, kChunk, kLead, 0);
  std::vector<std::uint8_t> buffer(kLead + kChunk);
  const std::vector<std::uint8_t> carry(kLead, 0xAB);
  for (std::size_t at = 0; at < content.size(); at += kChunk) {
    const std::int64_t got = prefetch.take(carry, buffer);
    ASSERT_EQ(got, static_cast<std::int64_t>(std::min(kChunk, content.size() - at))) << at;
    EXPECT_TRUE(std::equal(carry.begin(), carry.end(), buffer.begin())) << at;
    EXPECT_TRUE(std::equal(buffer.begin() + kLead, buffer.begin() + kLead + got, content.begin() + at)) << at;
  }
}

TEST(FileWindow, AWriteTheWindowIsToldOfIsReadAfterIt) {
  testing::TempDir dir;
  testing::Bytes content = random_bytes(8 * 1024 * 1024, 11);
  testing::write_file(dir / "F", content);
  console::File file = console::File::open(dir / "F");
  console::File writer = console::File::open(dir / "F");
  ASSERT_TRUE(file.is_open() && writer.is_open());
  FileWindow window;
  RecordReader reader{window, file, content};
  ASSERT_TRUE(reader.read_to(4 * 1024 * 1024));
  ASSERT_TRUE(window.prefetching());
  // Bytes just ahead, already read ahead, change.
  const std::int64_t at = reader.offset + 300000;
  const testing::Bytes changed(70000, 0x5a);
  ASSERT_EQ(writer.seek(at), at);
  ASSERT_EQ(writer.write(changed), static_cast<std::int64_t>(changed.size()));
  std::copy(changed.begin(), changed.end(), content.begin() + at);
  window.forget();
  EXPECT_TRUE(reader.read_to(static_cast<std::int64_t>(content.size())));
}

TEST(FileWindow, APlannedReadFaultIsMetWhileReadingOn) {
  testing::TempDir dir;
  const testing::Bytes content = random_bytes(4 * 1024 * 1024, 5);
  testing::write_file(dir / "F", content);
  console::File file = console::File::open(dir / "F");
  ASSERT_TRUE(file.is_open());
  auto faults = std::make_shared<console::FileFaults>();
  faults->read_error_at = 3 * 1024 * 1024;
  file.inject(faults);
  FileWindow window;
  RecordReader reader{window, file, content};
  EXPECT_FALSE(reader.read_to(static_cast<std::int64_t>(content.size())));
  EXPECT_FALSE(reader.prefetched);
  EXPECT_LE(reader.offset, faults->read_error_at);
}

}  // namespace
}  // namespace fylo::storage
