// A window of a file's bytes held in memory, so that a search reading
// records and index blocks in file order makes one read per large chunk
// rather than a seek and a read for each (the open-file table's read-ahead
// mode). The window grows while the reads
// go on near where the last one ended and falls back to a small one after
// a jump, so that a few scattered records do not pull whole chunks in; when
// most of a window went unused (records that pass a search's screen lie far
// apart) the next read takes only the pages the record needs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "console/file_system.h"

namespace fylo::storage {

class FileWindow {
 public:
  static constexpr std::size_t kFirstChunk = 16 * 1024;
  static constexpr std::size_t kLargestChunk = 256 * 1024;
  static constexpr std::size_t kPage = 4096;
  // A window less than this part used was mostly read for nothing.
  static constexpr std::size_t kSparseRatio = 8;


  // The bytes of file from offset on, at most length of them (fewer only at
  // the end of the file); nullopt when the file cannot be read there (its
  // error() says why). length is at most kLargestChunk.
  std::optional<std::span<const std::uint8_t>> read(console::File& file, std::int64_t offset, std::size_t length);
  // The file has changed, or another file is read next.
  void forget() { length_ = 0; }

 private:
  std::vector<std::uint8_t> bytes_;  // made on the first read: a search may read none
  const console::File* file_ = nullptr;
  std::int64_t start_ = 0;
  std::size_t length_ = 0;
  std::size_t used_ = 0;  // bytes of the window handed out
  std::size_t chunk_ = kFirstChunk;
};

}  // namespace fylo::storage
