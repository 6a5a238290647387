// Reading through the window.
#include "storage/file_window.h"

#include <algorithm>

namespace fylo::storage {

std::optional<std::span<const std::uint8_t>> FileWindow::read(console::File& file, std::int64_t offset,
                                                              std::size_t length) {
  length = std::min(length, kLargestChunk);
  if (offset < 0) return std::nullopt;
  const std::int64_t end = start_ + static_cast<std::int64_t>(length_);
  const bool same_file = file_ == &file;
  if (same_file && length_ > 0 && offset >= start_ &&
      offset + static_cast<std::int64_t>(length) <= end) {
    used_ += length;
    return std::span(bytes_).subspan(static_cast<std::size_t>(offset - start_), length);
  }
  // Reading on close after the window: a sequential reader, whose chunks
  // grow; anything else starts small again.
  const bool onward = same_file && length_ > 0 && offset >= start_ &&
                      offset <= end + static_cast<std::int64_t>(chunk_);
  const bool sparse = same_file && length_ > 0 && used_ * kSparseRatio < length_;
  if (sparse)
    chunk_ = kPage;
  else
    chunk_ = onward ? std::min(chunk_ * 2, kLargestChunk) : kFirstChunk;
  file_ = &file;
  length_ = 0;
  used_ = length;
  start_ = offset;
  const std::size_t want = std::max(chunk_, length);
  if (bytes_.size() < kLargestChunk) bytes_.resize(kLargestChunk);
  if (file.seek(offset) < 0) return std::nullopt;
  const std::int64_t got = file.read(std::span(bytes_).first(want));
  if (got < 0) return std::nullopt;
  if (got == 0) return std::span<const std::uint8_t>{};
  length_ = static_cast<std::size_t>(got);
  return std::span(bytes_).first(std::min(length, length_));
}

}  // namespace fylo::storage
