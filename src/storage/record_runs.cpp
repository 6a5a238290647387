// Reading a run of records by their places, as view_record finds them, with
// every record it cannot read the same way left to the open-file table.
#include "storage/record_runs.h"

#include <algorithm>
#include <utility>

namespace fylo::storage {

std::optional<RecordRunReader> RecordRunReader::of(CardFiles& files, int f) {
  if (!CardFiles::valid_slot(f)) return std::nullopt;
  FileSlot& s = files.slot(f);
  const bool by_place = s.file_type == file_type::kFixed || (s.file_type == file_type::kVlr && s.indexed());
  if (!by_place || s.is_foreign()) return std::nullopt;
  RecordRunReader reader;
  reader.geometry_ = s.geometry();
  const std::int64_t records = std::max(files.record_count(f), 1);
  reader.record_bytes_ = s.file_type == file_type::kFixed
                             ? static_cast<std::int64_t>(s.fixed_record_size())
                             : std::max<std::int64_t>(s.source.size() - s.data_start, 1) / records;
  reader.source_ = s.source.shared_reader();
  if (!reader.source_.is_open()) return std::nullopt;
  if (s.file_type == file_type::kVlr) {
    reader.index_ = s.index.shared_reader();
    if (!reader.index_.is_open()) return std::nullopt;
    const auto b = static_cast<std::size_t>(s.block_size);
    reader.first_memory_block_ = s.memory_first;
    for (std::int32_t block = s.memory_first; block <= s.memory_last && files.in_memory_index(s, block); ++block) {
      const auto from = files.memory_index.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(block) * b);
      reader.memory_blocks_.insert(reader.memory_blocks_.end(), from, from + static_cast<std::ptrdiff_t>(b));
    }
  }
  return reader;
}

void RecordRunReader::read(std::int32_t first, std::int32_t count, RecordRun& run) const {
  const auto n = static_cast<std::size_t>(std::max(count, 0));
  run.first = first;
  run.at.assign(n, 0);
  run.length.assign(n, RecordRun::kUnread);
  run.offsets.assign(n, -1);
  if (n == 0 || first < 1) return;
  if (geometry_.file_type == file_type::kFixed) {
    const auto size = static_cast<std::uint32_t>(geometry_.fixed_record_size());
    for (std::size_t k = 0; k < n; ++k) {
      run.offsets[k] = geometry_.fixed_record_offset(first + static_cast<std::int32_t>(k));
      run.length[k] = size;
    }
  } else {
    find_vlr_places(run);
  }
  read_records(run);
}

void RecordRunReader::find_vlr_places(RecordRun& run) const {
  const std::int32_t first_block = geometry_.block_of(run.first);
  const std::int32_t blocks = geometry_.block_of(run.first + run.count() - 1) - first_block + 1;
  if (!read_blocks(first_block, blocks, run)) return;
  const auto b = static_cast<std::size_t>(geometry_.block_size);
  const std::span<const std::uint8_t> all = std::as_const(run.blocks).bytes();
  // Block by block, position by position: record first + k.
  std::size_t at = 0;
  int position = geometry_.position_of(run.first);
  for (std::int32_t k = 0; k < run.count(); ++k) {
    const std::span<const std::uint8_t> block = all.subspan(at, b);
    const std::int32_t offset = geometry_.place_offset_in(block, position);
    const std::int32_t length = geometry_.place_length_in(block, position);
    if (++position == geometry_.records_per_block) {
      position = 0;
      at += b;
    }
    // No record there, or a damaged place: the table's read says which.
    if (!geometry_.in_record_area(offset, length)) continue;
    run.offsets[static_cast<std::size_t>(k)] = offset;
    run.length[static_cast<std::size_t>(k)] = static_cast<std::uint32_t>(length);
  }
}

bool RecordRunReader::read_blocks(std::int32_t first_block, std::int32_t blocks, RecordRun& run) const {
  const auto b = static_cast<std::int64_t>(geometry_.block_size);
  const std::span<std::uint8_t> room = run.blocks.make(static_cast<std::size_t>(blocks * b));
  const std::int64_t got = index_.read_at(first_block * b, room);
  if (got != static_cast<std::int64_t>(room.size())) return false;
  // The memory index's blocks are the ones the table reads.
  const auto memory_blocks = static_cast<std::int32_t>(memory_blocks_.size() / static_cast<std::size_t>(b));
  for (std::int32_t k = 0; k < blocks; ++k) {
    const std::int32_t in_memory = first_block + k - first_memory_block_;
    if (in_memory < 0 || in_memory >= memory_blocks) continue;
    std::copy_n(memory_blocks_.begin() + in_memory * b, b, room.begin() + k * b);
  }
  return true;
}

void RecordRunReader::read_records(RecordRun& run) const {
  // The records in the order they lie in the file, read a span of them at a
  // time: records next to each other, or a few bytes apart, in one read (a
  // run's are, but for those moved to the end of the file when they grew).
  std::vector<std::size_t> order;
  for (std::size_t k = 0; k < run.at.size(); ++k)
    if (run.length[k] != RecordRun::kUnread) order.push_back(k);
  const auto before = [&run](std::size_t a, std::size_t b) { return run.offsets[a] < run.offsets[b]; };
  if (!std::is_sorted(order.begin(), order.end(), before)) std::sort(order.begin(), order.end(), before);
  const auto end_of = [&run](std::size_t k) { return run.offsets[k] + static_cast<std::int64_t>(run.length[k]); };
  struct Span {
    std::size_t first;  // in order
    std::size_t last;
    std::int64_t low;
    std::int64_t high;
  };
  std::vector<Span> spans;
  std::int64_t records_in_span = 0;
  for (std::size_t i = 0; i < order.size(); ++i) {
    const std::size_t k = order[i];
    const std::int64_t length = run.length[k];
    if (!spans.empty()) {
      Span& span = spans.back();
      const std::int64_t high = std::max(span.high, end_of(k));
      // Bytes between records are read along while they are few: no more
      // than a page at a time, nor more than the records themselves.
      const bool close = run.offsets[k] <= span.high + kGap && high - span.low <= kLongestRead &&
                         high - span.low <= 2 * (records_in_span + length);
      if (close) {
        span.last = i;
        span.high = high;
        records_in_span += length;
        continue;
      }
    }
    spans.push_back({i, i, run.offsets[k], end_of(k)});
    records_in_span = length;
  }
  std::size_t total = 0;
  for (const Span& span : spans) total += static_cast<std::size_t>(span.high - span.low);
  const std::span<std::uint8_t> room = run.bytes.make(total);
  std::size_t at = 0;
  for (const Span& span : spans) {
    const auto into = room.subspan(at, static_cast<std::size_t>(span.high - span.low));
    const std::int64_t got = source_.read_at(span.low, into);
    for (std::size_t i = span.first; i <= span.last; ++i) {
      const std::size_t k = order[i];
      if (got < 0 || end_of(k) > span.low + got)
        run.length[k] = RecordRun::kUnread;  // the end of the file, or a read that failed
      else
        run.at[k] = static_cast<std::uint32_t>(at + static_cast<std::size_t>(run.offsets[k] - span.low));
    }
    at += into.size();
  }
}

}  // namespace fylo::storage
