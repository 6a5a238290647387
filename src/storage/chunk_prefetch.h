// The chunks of a file that follow a sequential reader's window, read ahead
// on helper threads: copying a file out of the page cache is most of what a
// search of every record costs, and several cores copy it several times as
// fast as one. The reader takes the chunks in order; each one taken frees its
// buffer for the chunk after those on their way.
#pragma once

#include <array>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <span>
#include <thread>
#include <vector>

#include "console/shared_reader.h"

namespace fylo::storage {

class ChunkPrefetch {
 public:
  // At most this many helpers, and no more than the spare cores.
  static constexpr int kReaders = 3;
  static constexpr std::size_t kDepth = 8;
  // Idle helpers are woken once this many chunks are queued.
  static constexpr int kWakeBatch = 4;

  // As many helpers as the machine has cores spare for, within 1 to kReaders.
  static int readers_for_spare_cores();

  // Reads chunk-byte chunks of the file from offset on, each into a buffer of
  // lead + chunk bytes at lead, leaving the lead free for the bytes the reader
  // carries over from the chunk before; on up to readers helpers, and the
  // taker reads a chunk none of them has begun.
  ChunkPrefetch(console::SharedReader reader, std::int64_t offset, std::size_t chunk, std::size_t lead,
                int readers = readers_for_spare_cores());
  // Waits for the reads under way.
  ~ChunkPrefetch();
  ChunkPrefetch(const ChunkPrefetch&) = delete;
  ChunkPrefetch& operator=(const ChunkPrefetch&) = delete;

  // Where the next chunk taken begins.
  std::int64_t next_offset() const { return slots_[head_].offset; }
  // Waits for the next chunk. When it was read, puts carry just before its
  // bytes and swaps its buffer with buffer (lead + chunk bytes, handed back
  // to be read into again). Returns the bytes read, fewer than a chunk only
  // at the end of the file, or minus the errno, buffer then left alone.
  std::int64_t take(std::span<const std::uint8_t> carry, std::vector<std::uint8_t>& buffer);

 private:
  enum class State { kQueued, kReading, kDone };
  struct Slot {
    std::vector<std::uint8_t> buffer;
    std::int64_t offset = 0;
    std::int64_t got = 0;
    State state = State::kQueued;
  };
  void read_chunks();
  // Reads the slot's chunk, the lock let go meanwhile.
  void read_chunk(Slot& slot, std::unique_lock<std::mutex>& lock);

  const console::SharedReader reader_;
  const std::size_t chunk_;
  const std::size_t lead_;
  std::mutex mutex_;
  // Each side is woken only when it waits, and idle helpers only once a
  // batch of chunks is queued (or the reader waits for one): waking a thread
  // costs as much as reading a chunk.
  std::condition_variable queued_;
  std::condition_variable done_;
  int idle_readers_ = 0;
  int queued_count_ = 0;
  bool taker_waiting_ = false;
  std::array<Slot, kDepth> slots_;
  std::size_t head_ = 0;           // the slot of the next chunk taken
  std::int64_t queue_offset_ = 0;  // where the next chunk queued begins
  bool stopping_ = false;
  std::vector<std::thread> readers_;
};

}  // namespace fylo::storage
