// Fixed-length records: record n is the S bytes at data start + (n - 1) * S.
#include <algorithm>

#include "storage/card_files.h"
#include "storage/source_header_format.h"
#include "storage/storage_messages.h"

namespace fylo::storage {
namespace {

std::size_t record_size_of(const FileSlot& s) {
  return static_cast<std::size_t>(std::clamp(s.record_size, header::kMinRecordSize, header::kMaxRecordSize));
}

std::int64_t record_offset(const FileSlot& s, std::int32_t n) {
  return s.data_start + (static_cast<std::int64_t>(n) - 1) * static_cast<std::int64_t>(record_size_of(s));
}

}  // namespace

int CardFiles::read_fixed_record(int f, std::int32_t n) {
  if (!valid_slot(f)) return -1;
  FileSlot& s = slot(f);
  const std::size_t size = record_size_of(s);
  // Cleared past the record, so that a record filling all S bytes still ends
  // in a zero byte, and one beyond the end of the file reads as empty.
  std::fill_n(record_.begin(), size + 10, std::uint8_t{0});
  if (n < 1) return 0;
  if (s.source.seek(record_offset(s, n)) < 0) return -1;
  return static_cast<int>(s.source.read(std::span(record_).first(size)));
}

int CardFiles::write_fixed_record(int f, std::int32_t n) {
  if (!valid_slot(f)) return -1;
  FileSlot& s = slot(f);
  const std::size_t size = record_size_of(s);
  const std::int64_t written = n < 1 ? -1 : write_at(s.source, record_offset(s, n), std::span(record_).first(size));
  if (written != static_cast<std::int64_t>(size)) {
    report(message::kRecordNotSaved);
    return -1;
  }
  return static_cast<int>(written);
}

}  // namespace fylo::storage
