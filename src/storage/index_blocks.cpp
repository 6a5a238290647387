// Index blocks through the slot's one-block cache and file 1's memory index.
#include <algorithm>

#include "storage/card_files.h"
#include "storage/storage_messages.h"

namespace fylo::storage {

bool CardFiles::in_memory_index(const FileSlot& s, std::int32_t block) const {
  const std::int64_t end = (static_cast<std::int64_t>(block) + 1) * s.block_size;
  return block >= 1 && block >= s.memory_first && block <= s.memory_last &&
         end <= static_cast<std::int64_t>(memory_index.size());
}

int CardFiles::read_index_block(int f, std::int32_t& number, char mode) {
  if (!valid_slot(f)) return -1;
  return read_block(f, number, mode, true);
}

int CardFiles::write_index_block(int f, std::int32_t n) {
  if (!valid_slot(f)) return -1;
  return store_block(f, n, true);
}

std::int32_t CardFiles::append_index_block(int f) {
  if (!valid_slot(f)) return -1;
  return append_block(f, true);
}

int CardFiles::read_block(int f, std::int32_t& number, char mode, bool report_failure) {
  FileSlot& s = slot(f);
  if (!s.indexed() || number < 0) return -1;
  const std::int64_t b = s.block_size;
  std::int32_t block;
  if (mode == 'M') {
    block = number;
  } else {
    block = number / s.records_per_block + 1;
    if (block == s.cached_block) return s.block_size;
  }
  if (mode == 'A') {
    const std::int64_t size = s.index.size();
    if (size < 0) return -1;
    if (static_cast<std::int64_t>(block) * b >= size) {
      const std::int32_t added = append_block(f, report_failure);
      if (added < 0) return -1;
      number = std::max((added - 1) * s.records_per_block, 1);
      return s.block_size;  // the block buffer holds the new block
    }
  }
  const auto buffer = std::span(s.block).first(static_cast<std::size_t>(s.block_size));
  std::int64_t got;
  if (in_memory_index(s, block)) {
    const auto from = memory_index.begin() + static_cast<std::ptrdiff_t>(block * b);
    std::copy(from, from + b, buffer.begin());
    got = b;
  } else {
    got = s.index.seek(block * b) < 0 ? -1 : s.index.read(buffer);
  }
  s.cached_block = got == b ? block : -1;
  return static_cast<int>(got);
}

int CardFiles::store_block(int f, std::int32_t n, bool report_failure) {
  FileSlot& s = slot(f);
  if (!s.index.is_open() || n < 0) return -1;
  const std::int64_t b = s.block_size;
  const std::int32_t block = n / s.records_per_block + 1;
  const auto buffer = std::span(s.block).first(static_cast<std::size_t>(s.block_size));
  const std::int64_t written = write_at(s.index, block * b, buffer);
  if (written != b) {
    s.cached_block = -1;
    if (report_failure) report(message::kIndexBlockNotStored);
    return -1;
  }
  if (in_memory_index(s, block))
    std::copy(buffer.begin(), buffer.end(), memory_index.begin() + static_cast<std::ptrdiff_t>(block * b));
  s.cached_block = block;
  return static_cast<int>(written);
}

std::int32_t CardFiles::append_block(int f, bool report_failure) {
  FileSlot& s = slot(f);
  if (!s.index.is_open()) return -1;
  const std::int64_t b = s.block_size;
  std::int64_t size = s.index.size();
  if (size < 0) return -1;
  const auto buffer = std::span(s.block).first(static_cast<std::size_t>(s.block_size));
  std::int32_t number = -1;
  bool second_block = false;
  for (int round = 0; round < 2; ++round) {
    const bool header_only = size <= b;
    s.clear_block(header_only);
    if (header_only) second_block = s.records_per_block == 1;
    // A file that ends in part of a block has that part replaced, so that
    // blocks stay at whole multiples of the block size.
    number = header_only ? 1 : static_cast<std::int32_t>(size / b);
    if (write_at(s.index, number * b, buffer) != b) {
      s.cached_block = -1;
      if (report_failure) report(message::kIndexBlockNotStored);
      return -1;
    }
    size = (static_cast<std::int64_t>(number) + 1) * b;
    if (!second_block || round == 1) break;
  }
  s.cached_block = number;
  return number;
}

}  // namespace fylo::storage
