// A window of a file's bytes held in memory, so that a search reading
// records and index blocks in file order makes one read per large chunk
// rather than a seek and a read for each (the open-file table's read-ahead
// mode). The window grows while the reads
// go on near where the last one ended and falls back to a small one after
// a jump, so that a few scattered records do not pull whole chunks in; when
// most of a window went unused (records that pass a search's screen lie far
// apart) the next read takes only the pages the record needs. Once the
// reads run on through whole chunks, the chunks after the window are read
// ahead on helper threads (storage/chunk_prefetch.h) until a read jumps.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "console/file_system.h"
#include "storage/chunk_prefetch.h"

namespace fylo::storage {

class FileWindow {
 public:
  static constexpr std::size_t kFirstChunk = 16 * 1024;
  static constexpr std::size_t kLargestChunk = 256 * 1024;
  static constexpr std::size_t kPage = 4096;
  // A window less than this part used was mostly read for nothing.
  static constexpr std::size_t kSparseRatio = 8;
  // The most bytes of a window's end carried into the chunk read ahead after
  // it: a record or index block that runs on past the window's end.
  static constexpr std::size_t kCarry = 16 * 1024;
  // The bytes read on from one chunk to the next before the chunks after the
  // window are read ahead.
  static constexpr std::size_t kStreamedBeforeReadingAhead = 2 * 1024 * 1024;

  FileWindow() = default;
  ~FileWindow();
  FileWindow(const FileWindow&) = delete;
  FileWindow& operator=(const FileWindow&) = delete;

  // The bytes of file from offset on, at most length of them (fewer only at
  // the end of the file); nullopt when the file cannot be read there (its
  // error() says why). length is at most kLargestChunk.
  std::optional<std::span<const std::uint8_t>> read(console::File& file, std::int64_t offset, std::size_t length);
  // The file has changed, or another file is read next.
  void forget();
  // Whether chunks are being read ahead (for tests).
  bool prefetching() const { return prefetch_ != nullptr; }

 private:
  std::span<const std::uint8_t> window() const { return std::span(bytes_).subspan(first_, length_); }
  std::int64_t end() const { return start_ + static_cast<std::int64_t>(length_); }
  // Moves the window on to the next chunk read ahead, carrying its end from
  // offset on, and reads there; none when that chunk cannot serve the read.
  std::optional<std::span<const std::uint8_t>> take_prefetched(std::int64_t offset, std::size_t length);

  std::vector<std::uint8_t> bytes_;  // made on the first read: a search may read none
  std::size_t first_ = 0;            // where in bytes_ the window begins
  const console::File* file_ = nullptr;
  std::int64_t start_ = 0;
  std::size_t length_ = 0;
  std::size_t used_ = 0;  // bytes of the window handed out
  std::size_t chunk_ = kFirstChunk;
  std::size_t streamed_ = 0;  // bytes read on without a jump
  std::unique_ptr<ChunkPrefetch> prefetch_;
};

}  // namespace fylo::storage
