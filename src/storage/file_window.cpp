// Reading through the window.
#include "storage/file_window.h"

#include <algorithm>

#include "console/helper_threads.h"

namespace fylo::storage {

FileWindow::~FileWindow() = default;

void FileWindow::forget() {
  length_ = 0;
  streamed_ = 0;
  prefetch_.reset();
}

std::optional<std::span<const std::uint8_t>> FileWindow::read(console::File& file, std::int64_t offset,
                                                              std::size_t length) {
  length = std::min(length, kLargestChunk);
  if (offset < 0) return std::nullopt;
  const bool same_file = file_ == &file;
  if (same_file && length_ > 0 && offset >= start_ && offset + static_cast<std::int64_t>(length) <= end()) {
    used_ += length;
    return window().subspan(static_cast<std::size_t>(offset - start_), length);
  }
  if (prefetch_) {
    if (same_file)
      if (auto bytes = take_prefetched(offset, length)) return bytes;
    prefetch_.reset();
  }
  // Reading on close after the window: a sequential reader, whose chunks
  // grow; anything else starts small again.
  const bool onward =
      same_file && length_ > 0 && offset >= start_ && offset <= end() + static_cast<std::int64_t>(chunk_);
  const bool sparse = same_file && length_ > 0 && used_ * kSparseRatio < length_;
  if (sparse)
    chunk_ = kPage;
  else
    chunk_ = onward ? std::min(chunk_ * 2, kLargestChunk) : kFirstChunk;
  streamed_ = onward && !sparse ? streamed_ + chunk_ : 0;
  file_ = &file;
  length_ = 0;
  first_ = 0;
  used_ = length;
  start_ = offset;
  const std::size_t want = std::max(chunk_, length);
  if (bytes_.size() < kCarry + kLargestChunk) bytes_.resize(kCarry + kLargestChunk);
  if (file.seek(offset) < 0) return std::nullopt;
  const std::int64_t got = file.read(std::span(bytes_).first(want));
  if (got < 0) return std::nullopt;
  if (got == 0) return std::span<const std::uint8_t>{};
  length_ = static_cast<std::size_t>(got);
  // Whole chunks one after another, for long enough that the reader is not
  // soon to stop (a search handing its records to helpers matching ahead):
  // the next ones are read ahead, where a core is free for it.
  if (streamed_ >= kStreamedBeforeReadingAhead && chunk_ == kLargestChunk && length_ == want &&
      console::spare_cores() > 0) {
    console::SharedReader reader = file.shared_reader();
    if (reader.is_open()) prefetch_ = std::make_unique<ChunkPrefetch>(std::move(reader), end(), kLargestChunk, kCarry);
  }
  return window().first(std::min(length, length_));
}

std::optional<std::span<const std::uint8_t>> FileWindow::take_prefetched(std::int64_t offset, std::size_t length) {
  // The chunks read ahead begin where the window ends; a read there carries
  // the window's end from offset on, one past it (records passed over) starts
  // a window at the chunk.
  const std::int64_t next = prefetch_->next_offset();
  const auto chunk = static_cast<std::int64_t>(kLargestChunk);
  if (next != end() || offset < start_ || offset >= next + chunk || next - offset > static_cast<std::int64_t>(kCarry))
    return std::nullopt;
  const auto carried = static_cast<std::size_t>(std::max<std::int64_t>(next - offset, 0));
  const std::int64_t got = prefetch_->take(window().last(carried), bytes_);
  if (got < 0) return std::nullopt;  // read again here, to learn why it fails
  first_ = kCarry - carried;
  start_ = next - static_cast<std::int64_t>(carried);
  length_ = carried + static_cast<std::size_t>(got);
  used_ = length;
  if (got < chunk) {
    prefetch_.reset();  // the end of the file: nothing after it to read ahead
  } else if (offset + static_cast<std::int64_t>(length) > end()) {
    return std::nullopt;  // a read that runs on past a whole chunk is made afresh
  }
  const auto at = static_cast<std::size_t>(std::min(offset - start_, static_cast<std::int64_t>(length_)));
  return window().subspan(at, std::min(length, length_ - at));
}

}  // namespace fylo::storage
