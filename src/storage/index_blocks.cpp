// Index blocks through the slot's one-block cache and file 1's memory index.
#include <algorithm>

#include "storage/card_files.h"
#include "storage/storage_messages.h"

namespace fylo::storage {

// Reads, stores and appends index blocks through the slot's one block buffer; cached_block says
// which block it holds, -1 for none. A read by record number tries that buffer, then the memory
// index, then the disk. Writes call before_index_write first, go to disk, and only then report the
// block to the signature cache; a failed write forgets the buffered block. Appending keeps the
// file at whole multiples of the block size, and an extension that fails is cut back to the size
// it started from.
bool CardFiles::in_memory_index(const FileSlot& s, std::int32_t block) const {
  const std::int64_t end = (static_cast<std::int64_t>(block) + 1) * s.block_size;
  return block >= 1 && block >= s.memory_first && block <= s.memory_last &&
         end <= static_cast<std::int64_t>(memory_index.size());
}

ReadResult CardFiles::read_index_block(int f, std::int32_t number, char mode) {
  if (!valid_slot(f)) return {Status(Failure::kNoIndex, message::kIndexBlockUnreadable)};
  return read_block(f, number, mode, message::kIndexBlockUnreadable, message::kIndexBlockNotStored);
}

Status CardFiles::write_index_block(int f, std::int32_t n) {
  if (!valid_slot(f)) return Status(Failure::kNoIndex, message::kIndexBlockNotStored);
  return store_block(f, n, message::kIndexBlockNotStored);
}

BlockAppend CardFiles::append_index_block(int f) {
  if (!valid_slot(f)) return {Status(Failure::kNoIndex, message::kIndexBlockNotStored)};
  return append_block(f, message::kIndexBlockNotStored);
}

// With mode 'M' number is a block number; otherwise it is a record number, and 'A' also appends
// the blocks missing up to it. At four records per block, record 35 lies in block 35 / 4 + 1 = 9.
// An OK result can still be shorter than a block when the file ends early, so callers must compare
// the length.
ReadResult CardFiles::read_block(int f, std::int32_t number, char mode, std::string_view text,
                                 std::string_view write_text) {
  FileSlot& s = slot(f);
  if (!s.indexed()) return {Status(Failure::kNoIndex, text, std::string(s.name()))};
  if (number < 0) return {Status(Failure::kNoRecord, text, std::string(s.name()))};
  const std::int64_t b = s.block_size;
  const auto whole = ReadResult::of_length(static_cast<std::size_t>(s.block_size));
  std::int32_t block;
  if (mode == 'M') {
    block = number;
  } else {
    block = s.block_of(number);
    if (block == s.cached_block) return whole;
  }
  if (mode == 'A') {
    const std::int64_t size = s.index.size();
    if (size < 0) return {file_failure(s, s.index, Failure::kRead, text)};
    // The block is missing when it would start at or past the end. With 512-byte blocks and a size
    // of 1024, block 1 is there and block 2 has to be added.
    if (static_cast<std::int64_t>(block) * b >= size) {
      if (Status extended = extend_index(f, block, size, write_text); !extended.ok()) return {std::move(extended)};
      // With one record per block, a file holding only its header gets blocks 1 and 2 together. A
      // request for block 1 then finds 2 in the buffer and goes on to read 1.
      if (block == s.cached_block) return whole;  // the block buffer holds the new block
    }
  }
  const auto buffer = std::span(s.block).first(static_cast<std::size_t>(s.block_size));
  if (in_memory_index(s, block)) {
    const auto from = memory_index.begin() + static_cast<std::ptrdiff_t>(block * b);
    std::copy(from, from + b, buffer.begin());
    s.cached_block = block;
    return whole;
  }
  // The read overwrites the buffer, so after a failure or a short read it must not pass for the
  // old block or the new one.
  s.cached_block = -1;
  ReadResult read = read_at(s, s.index, block * b, buffer, text);
  if (read.ok() && read.length == static_cast<std::size_t>(b)) s.cached_block = block;
  return read;
}

// n is a record number, and what is written is whatever the slot's buffer holds. Nothing here
// checks that this is the block of n; the caller must have put it there.
Status CardFiles::store_block(int f, std::int32_t n, std::string_view text) {
  FileSlot& s = slot(f);
  forget_read_ahead();
  if (!s.index.is_open()) return Status(Failure::kNoIndex, text, std::string(s.name()));
  if (n < 0) return Status(Failure::kNoRecord, text, std::string(s.name()));
  const std::int32_t block = s.block_of(n);
  const auto buffer = std::span(s.block).first(static_cast<std::size_t>(s.block_size));
  before_index_write(f);
  SignatureCache& cache = caches_[static_cast<std::size_t>(f)];
  if (Status written = write_at(s, s.index, static_cast<std::int64_t>(block) * s.block_size, buffer, text);
      !written.ok()) {
    s.cached_block = -1;
    cache.write_failed();
    return written;
  }
  // Reached only after the disk write succeeded, so the signature cache and the memory index do
  // not run ahead of the file.
  cache.block_written(block, s.signature_bytes());
  if (in_memory_index(s, block))
    std::copy(buffer.begin(), buffer.end(), memory_index.begin() + static_cast<std::ptrdiff_t>(block) * s.block_size);
  s.cached_block = block;
  return {};
}

// Unlike store_block, this takes a block number in first and the data from the caller instead of
// from the slot's buffer. blocks should be a whole number of blocks, since count drops a
// remainder.
Status CardFiles::write_index_blocks(int f, std::int32_t first, std::span<const std::uint8_t> blocks) {
  const std::string_view text = message::kIndexBlockNotStored;
  if (!valid_slot(f)) return Status(Failure::kNoIndex, text);
  FileSlot& s = slot(f);
  forget_read_ahead();
  if (!s.index.is_open()) return Status(Failure::kNoIndex, text, std::string(s.name()));
  const std::int64_t b = s.block_size;
  before_index_write(f);
  SignatureCache& cache = caches_[static_cast<std::size_t>(f)];
  if (Status written = write_at(s, s.index, first * b, blocks, text); !written.ok()) {
    s.cached_block = -1;
    cache.write_failed();
    return written;
  }
  const auto count = static_cast<std::int32_t>(blocks.size() / static_cast<std::size_t>(b));
  for (std::int32_t k = 0; k < count; ++k) {
    const auto block = blocks.subspan(static_cast<std::size_t>(k * b), static_cast<std::size_t>(b));
    // The cache takes the signature area alone, which in a block with places comes after the
    // offsets and lengths.
    cache.block_written(first + k, block.subspan(s.signature_area).first<index_format::kSignatureAreaSize>());
    if (!in_memory_index(s, first + k)) continue;
    std::copy(block.begin(), block.end(), memory_index.begin() + static_cast<std::ptrdiff_t>((first + k) * b));
  }
  return {};
}

// size is the file's length before the first append and serves to undo the work. Each append goes
// at least one block further, so the loop ends: from 1024 bytes with 512-byte blocks, block 4
// takes the appends 2, 3 and 4.
Status CardFiles::extend_index(int f, std::int32_t block, std::int64_t size, std::string_view text) {
  for (;;) {
    BlockAppend added = append_block(f, text);
    if (!added.status.ok()) {
      // The blocks before it would count as records where none was stored.
      (void)cut_index_back(f, size);
      return std::move(added.status);
    }
    if (added.number >= block) return {};
  }
}

Status CardFiles::cut_index_back(int f, std::int64_t size) {
  if (!valid_slot(f)) return Status(Failure::kNoIndex, message::kIndexBlockNotStored);
  FileSlot& s = slot(f);
  forget_read_ahead();
  const std::int64_t now = s.index.size();
  if (now < 0) return file_failure(s, s.index, Failure::kRead, message::kIndexBlockNotStored);
  if (now <= size) return {};
  before_index_write(f);
  // Only a block that starts at or past the cut is forgotten: at 1536 bytes with 512-byte blocks,
  // block 3 goes and block 2 stays.
  if (s.cached_block >= 0 && static_cast<std::int64_t>(s.cached_block) * s.block_size >= size) s.cached_block = -1;
  if (s.index.truncate(size) != 0) return file_failure(s, s.index, Failure::kWrite, message::kIndexBlockNotStored);
  return {};
}

// Returns the number of the last block added, which is also left in the slot's buffer.
BlockAppend CardFiles::append_block(int f, std::string_view text) {
  FileSlot& s = slot(f);
  forget_read_ahead();
  if (!s.index.is_open()) return {Status(Failure::kNoIndex, text, std::string(s.name()))};
  const std::int64_t b = s.block_size;
  std::int64_t size = s.index.size();
  if (size < 0) return {file_failure(s, s.index, Failure::kRead, text)};
  const auto buffer = std::span(s.block).first(static_cast<std::size_t>(s.block_size));
  std::int32_t number = -1;
  bool second_block = false;
  before_index_write(f);
  for (int round = 0; round < 2; ++round) {
    const bool header_only = size <= b;
    s.clear_block(header_only);
    // With one record per block, block 1 holds only record 0, which is never a real record. A
    // second round therefore adds block 2, where record 1 lies.
    if (header_only) second_block = s.records_per_block == 1;
    // A file that ends in part of a block has that part replaced, so that
    // blocks stay at whole multiples of the block size.
    number = header_only ? 1 : static_cast<std::int32_t>(size / b);
    // With 512-byte blocks a file of 1300 bytes gives number 2, so the write starts at 1024 and
    // covers the 276 odd bytes.
    if (Status written = write_at(s, s.index, number * b, buffer, text); !written.ok()) {
      // A block cut short would leave the index in part blocks.
      (void)s.index.truncate(static_cast<std::int64_t>(number) * b);
      s.cached_block = -1;
      caches_[static_cast<std::size_t>(f)].write_failed();
      return {std::move(written)};
    }
    caches_[static_cast<std::size_t>(f)].block_written(number, s.signature_bytes());
    size = (static_cast<std::int64_t>(number) + 1) * b;
    if (!second_block || round == 1) break;
  }
  s.cached_block = number;
  return {{}, number};
}

}  // namespace fylo::storage
