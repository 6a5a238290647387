// Index blocks and records read through the windows.
#include "search/visit_reader.h"

#include <algorithm>

#include "storage/source_header_format.h"

namespace fylo::search {
namespace {

// A last block below 1 means that no range is held, whatever the first block says. Otherwise both
// ends belong to it: with blocks 1 to 3 held, 3 is in memory and 4 is not.
bool held_in_memory(const storage::FileSlot& s, std::int32_t b) {
  return s.memory_last >= 1 && b >= s.memory_first && b <= s.memory_last;
}

}  // namespace

// Block b starts b whole blocks into the index, since one leading block comes before block 1: with
// blocks of 512 bytes, block 2 starts at 1024. A block cut short by the file's end is given as
// empty, so callers see a whole block or nothing.
std::span<const std::uint8_t> VisitReader::block_bytes(storage::FileSlot& s, std::int32_t b) {
  const auto size = static_cast<std::size_t>(s.block_size);
  const std::span<const std::uint8_t> bytes = index_.read(s.index, static_cast<std::int64_t>(b) * s.block_size, size);
  return bytes.size() == size ? bytes : std::span<const std::uint8_t>{};
}

std::span<const std::uint8_t> VisitReader::signature_area(storage::CardFiles& files, int f, std::int32_t b) {
  storage::FileSlot& s = files.slot(f);
  if (!s.indexed() || b < 1) return {};
  if (held_in_memory(s, b)) {
    // The memory index may hold changes the file has too; it is read as
    // the block reader reads it.
    std::int32_t number = b;
    const storage::ReadResult read = files.read_index_block(f, number, 'M');
    if (!read.ok() || read.length != static_cast<std::size_t>(s.block_size)) return {};
    return s.signature_bytes();
  }
  // This path leaves the slot's cached block alone; cache_block copies the block in once its
  // places are needed.
  const std::span<const std::uint8_t> block = block_bytes(s, b);
  if (block.empty()) return {};
  return block.subspan(s.signature_area, storage::index_format::kSignatureAreaSize);
}

void VisitReader::cache_block(storage::CardFiles& files, int f, std::int32_t b) {
  storage::FileSlot& s = files.slot(f);
  if (s.cached_block == b) return;
  const std::span<const std::uint8_t> block = block_bytes(s, b);
  if (block.empty()) return;
  // The number changes only after the bytes are in, and a failed read returns before either, so
  // cached_block keeps naming the block that the buffer holds.
  std::copy(block.begin(), block.end(), s.block.begin());
  s.cached_block = b;
}

storage::ReadResult VisitReader::read_record(storage::CardFiles& files, int f, std::int32_t r) {
  storage::FileSlot& s = files.slot(f);
  if (r >= 1 && s.file_type == storage::file_type::kFixed) return read_fixed(files, s, r);
  // Place 0 of block 1 would be record 0, so record numbers divide without a shift: at 10 records
  // a block, record 9 is place 9 of block 1 and record 10 is place 0 of block 2. Without that
  // block cached, the open-file table finds the record.
  if (r >= 1 && s.file_type == storage::file_type::kVlr && s.indexed() &&
      s.cached_block == r / s.records_per_block + 1)
    return read_placed(files, s, r);
  return files.read_record(f, r);
}

// As the fixed-length reader: the buffer cleared past the record, so that a
// record filling all its bytes still ends in a zero byte.
storage::ReadResult VisitReader::read_fixed(storage::CardFiles& files, storage::FileSlot& s, std::int32_t r) {
  const auto size = static_cast<std::size_t>(
      std::clamp(s.record_size, storage::header::kMinRecordSize, storage::header::kMaxRecordSize));
  const auto buffer = files.record_buffer();
  std::fill_n(buffer.begin(), size + 10, std::uint8_t{0});
  // Records count from 1: with data from byte 200 and records of 100 bytes, record 3 starts at
  // 400.
  const std::int64_t offset = s.data_start + (static_cast<std::int64_t>(r) - 1) * static_cast<std::int64_t>(size);
  const std::span<const std::uint8_t> bytes = source_.read(s.source, offset, size);
  std::copy(bytes.begin(), bytes.end(), buffer.begin());
  return storage::ReadResult::of_length(bytes.size());
}

// As the VLR reader with the record's block cached: its place from the block.
storage::ReadResult VisitReader::read_placed(storage::CardFiles& files, storage::FileSlot& s, std::int32_t r) {
  const int p = r % s.records_per_block;
  const std::int32_t offset = s.place_offset(p);
  const std::int32_t stored = s.place_length(p);
  // A negative offset or length marks a place without a record; returning here leaves the record
  // buffer as it was.
  if (offset < 0 || stored < 0) return {storage::Status(storage::Failure::kNoRecord, {})};
  // The stored length comes from the index, so it is capped before it sets how much of the buffer
  // is cleared and filled.
  const std::size_t length = std::min<std::size_t>(static_cast<std::size_t>(stored), storage::kMaxTextLength);
  const auto buffer = files.record_buffer();
  std::fill_n(buffer.begin(), length + 1, std::uint8_t{0});
  const std::span<const std::uint8_t> bytes = source_.read(s.source, offset, length);
  std::copy(bytes.begin(), bytes.end(), buffer.begin());
  return storage::ReadResult::of_length(bytes.size());
}

}  // namespace fylo::search
