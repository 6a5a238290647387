// Fixed-length records: record n is the S bytes at data start + (n - 1) * S.
#include <algorithm>

#include "storage/card_files.h"
#include "storage/source_header_format.h"
#include "storage/storage_messages.h"

namespace fylo::storage {
namespace {

// Cleared past the record, so that a record filling all S bytes still ends
// in a zero byte, and one beyond the end of the file reads as empty.
constexpr std::size_t kClearedPastRecord = 10;

}  // namespace

ReadResult CardFiles::read_fixed_record(int f, std::int32_t n) {
  FileSlot& s = slot(f);
  const std::size_t size = s.fixed_record_size();
  std::fill_n(record_.begin(), size + kClearedPastRecord, std::uint8_t{0});
  if (n < 1) return {};
  ReadResult read =
      read_at(s, s.source, s.fixed_record_offset(n), std::span(record_).first(size), message::kRecordUnreadable);
  if (!read.ok()) record_[0] = kTextEnd;
  return read;
}

ReadResult CardFiles::view_fixed_record(int f, std::int32_t n, RecordView& view) {
  FileSlot& s = slot(f);
  FileWindow* window = window_of(s, s.source);
  view = {record_, 0};
  if (window == nullptr || n < 1) return read_fixed_record(f, n);
  const std::size_t size = s.fixed_record_size();
  const auto bytes = window->read(s.source, s.fixed_record_offset(n), size);
  if (!bytes) {
    // The buffer as reading into it would have left it.
    std::fill_n(record_.begin(), size + kClearedPastRecord, std::uint8_t{0});
    return {file_failure(s, s.source, Failure::kRead, message::kRecordUnreadable)};
  }
  view = {*bytes, size + kClearedPastRecord};
  return ReadResult::of_length(bytes->size());
}

std::optional<ByteRange> CardFiles::fixed_record_range(int f, std::int32_t n) {
  const FileSlot& s = slot(f);
  if (n < 1) return std::nullopt;
  return ByteRange{s.fixed_record_offset(n), static_cast<std::int64_t>(s.fixed_record_size())};
}

Status CardFiles::write_fixed_record(int f, std::int32_t n) {
  FileSlot& s = slot(f);
  if (n < 1) return Status(Failure::kNoRecord, message::kRecordNotSaved, std::string(s.name()));
  const std::int64_t size = s.source.size();
  const std::int64_t offset = s.fixed_record_offset(n);
  Status written =
      write_at(s, s.source, offset, std::span(record_).first(s.fixed_record_size()), message::kRecordNotSaved);
  // A new record cut short is taken back off: the file is as it was.
  if (!written.ok() && size >= 0 && offset >= size) (void)s.source.truncate(size);
  return written;
}

}  // namespace fylo::storage
