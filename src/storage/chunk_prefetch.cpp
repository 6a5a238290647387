// The helper threads and the ring of chunk buffers they fill.
#include "storage/chunk_prefetch.h"

#include <algorithm>

#include "console/helper_threads.h"

namespace fylo::storage {

// Reads a file ahead in equal chunks through a ring of slots that the helpers and one taker share
// under a single mutex. A slot goes from queued to reading to done; take then hands its buffer
// over and queues the slot again for the next offset not yet assigned. Offsets therefore rise
// around the ring from head_, and both sides look for work starting there.
int ChunkPrefetch::readers_for_spare_cores() { return std::clamp(console::spare_cores(), 1, kReaders); }

ChunkPrefetch::ChunkPrefetch(console::SharedReader reader, std::int64_t offset, std::size_t chunk, std::size_t lead,
                             int readers)
    : reader_(std::move(reader)), chunk_(chunk), lead_(lead), queue_offset_(offset) {
  queued_count_ = static_cast<int>(kDepth);
  for (Slot& slot : slots_) {
    slot.buffer.resize(lead + chunk);
    slot.offset = queue_offset_;
    queue_offset_ += static_cast<std::int64_t>(chunk);
  }
  // Started last, because a helper may scan the slots before the constructor returns.
  readers_ = console::start_helper_threads(readers, [this] { read_chunks(); });
}

ChunkPrefetch::~ChunkPrefetch() {
  {
    const std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  queued_.notify_all();
  for (std::thread& reader : readers_) reader.join();
}

void ChunkPrefetch::read_chunks() {
  std::unique_lock lock(mutex_);
  for (;;) {
    // The queued chunk nearest the reader first.
    Slot* next = nullptr;
    for (std::size_t k = 0; k < kDepth && next == nullptr; ++k) {
      Slot& slot = slots_[(head_ + k) % kDepth];
      if (slot.state == State::kQueued) next = &slot;
    }
    // Tested before any new read, so shutdown drops the queued chunks and waits just for reads
    // already begun.
    if (stopping_) return;
    if (next == nullptr) {
      ++idle_readers_;
      // Needs no predicate: scan and wait share one hold of the lock, so no wake is lost, and a
      // spurious one merely scans again.
      queued_.wait(lock);
      --idle_readers_;
      continue;
    }
    read_chunk(*next, lock);
    if (taker_waiting_) done_.notify_one();
  }
}

void ChunkPrefetch::read_chunk(Slot& slot, std::unique_lock<std::mutex>& lock) {
  slot.state = State::kReading;
  --queued_count_;
  const std::int64_t offset = slot.offset;
  const std::span<std::uint8_t> into = std::span(slot.buffer).subspan(lead_, chunk_);
  // The kReading state set above keeps other threads off this slot while the lock is free.
  lock.unlock();
  const std::int64_t got = reader_.read_at(offset, into);
  lock.lock();
  slot.got = got;
  slot.state = State::kDone;
}

std::int64_t ChunkPrefetch::take(std::span<const std::uint8_t> carry, std::vector<std::uint8_t>& buffer) {
  std::unique_lock lock(mutex_);
  Slot& slot = slots_[head_];
  // A chunk no helper has begun is read here: helpers slow to start, or
  // none at all, never hold the reader up.
  if (slot.state == State::kQueued) read_chunk(slot, lock);
  if (slot.state != State::kDone) {
    if (idle_readers_ > 0) queued_.notify_all();
    taker_waiting_ = true;
    done_.wait(lock, [&] { return slot.state == State::kDone; });
    taker_waiting_ = false;
  }
  // The slot stays done and head_ stays put, so another take returns the same error.
  if (slot.got < 0) return slot.got;
  // With a lead of 100 and a carry of 30, the carry lands at 70 to 99, right against the chunk at
  // 100. A longer carry keeps its last lead_ bytes.
  const std::size_t kept = std::min(carry.size(), lead_);
  std::copy(carry.end() - static_cast<std::ptrdiff_t>(kept), carry.end(),
            slot.buffer.begin() + static_cast<std::ptrdiff_t>(lead_ - kept));
  std::swap(slot.buffer, buffer);
  slot.buffer.resize(lead_ + chunk_);
  const std::int64_t got = slot.got;
  slot.offset = queue_offset_;
  slot.state = State::kQueued;
  ++queued_count_;
  queue_offset_ += static_cast<std::int64_t>(chunk_);
  head_ = (head_ + 1) % kDepth;
  const bool wake = idle_readers_ > 0 && queued_count_ >= kWakeBatch;
  lock.unlock();
  if (wake) queued_.notify_all();
  return got;
}

}  // namespace fylo::storage
