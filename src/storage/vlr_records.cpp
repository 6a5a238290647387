// VLR records: through the index by number, or in file order without it.
// A record keeps its place while it fits its stored length; one that grows
// moves to the end of the file and its old place becomes zero bytes, counted
// as unused in the source header.
#include <algorithm>
#include <limits>

#include "storage/byte_coding.h"
#include "storage/byte_sources.h"
#include "storage/card_files.h"
#include "storage/source_header_format.h"
#include "storage/storage_messages.h"
#include "storage/vlr_reader.h"

namespace fylo::storage {
namespace {
constexpr std::array<std::uint8_t, kMaxTextLength> kZeros{};
}

int CardFiles::read_vlr_record(int f, std::int32_t n) {
  if (!valid_slot(f) || n < 0) return -1;
  FileSlot& s = slot(f);
  std::int32_t number = n;
  if (read_block(f, number, 'R', false) < s.block_size) return -1;
  const int p = n % s.records_per_block;
  const std::int32_t offset = s.place_offset(p);
  const std::int32_t stored = s.place_length(p);
  if (offset < 0 || stored < 0) return -1;  // no record here: the buffer stays as it was
  // A damaged length never makes a read larger than a record.
  const std::size_t length = std::min<std::size_t>(static_cast<std::size_t>(stored), kMaxTextLength);
  std::fill_n(record_.begin(), length + 1, std::uint8_t{0});
  if (s.source.seek(offset) < 0) return -1;
  return static_cast<int>(s.source.read(std::span(record_).first(length)));
}

int CardFiles::write_vlr_record(int f, std::int32_t n) {
  if (!valid_slot(f)) return -1;
  FileSlot& s = slot(f);
  if (!s.indexed()) {
    report(message::kNoIndexRecordNotSaved);
    return -1;
  }
  std::int32_t number = n;
  if (n < 1 || read_block(f, number, 'A', false) < s.block_size) {
    report(message::kRecordNotSaved);
    return -1;
  }
  n = number;
  int p = n % s.records_per_block;
  // A new record takes the first free position after the last used one.
  if (s.place_offset(p) < 0)
    while (p > 0 && s.place_offset(p - 1) < 0) --p;

  const std::int32_t old_offset = s.place_offset(p);
  const std::int32_t old_length = s.place_length(p);
  std::size_t length = text_length(record_);
  const std::size_t minimum =
      static_cast<std::size_t>(std::clamp(s.record_size, header::kMinRecordSize, header::kMaxRecordSize));
  if (length < minimum) {
    std::fill(record_.begin() + static_cast<std::ptrdiff_t>(length), record_.begin() + static_cast<std::ptrdiff_t>(minimum), std::uint8_t{0});
    length = minimum;
  }
  const bool is_new = old_offset < 0;
  // A place no record can have (a length out of range, an offset inside the
  // header): where that copy lies is unknown, so it is left alone rather than
  // blanked over whatever is there.
  const bool damaged = !is_new && (old_length < 0 || old_length > static_cast<std::int32_t>(kMaxTextLength) ||
                                   old_offset < s.data_start);
  const auto text = std::span(record_).first(length);

  if (is_new || damaged || static_cast<std::int32_t>(length) > old_length) {
    const std::int64_t end = s.source.seek_end();
    if (end < 0 || end > std::numeric_limits<std::int32_t>::max() || s.source.write(text) != static_cast<std::int64_t>(length)) {
      report(message::kRecordNotSaved);
      return -1;
    }
    s.set_place(p, static_cast<std::int32_t>(end), static_cast<std::int32_t>(length));
    if (store_block(f, n, false) < 0) {
      report(message::kRecordNotSaved);
      return -1;
    }
    if (is_new || damaged) return 1;

    const std::size_t blank = static_cast<std::size_t>(std::max(old_length, std::int32_t{1}));
    if (write_at(s.source, old_offset, std::span(kZeros).first(blank)) != static_cast<std::int64_t>(blank)) {
      report(message::kOldCopyNotCleared);
      return 1;
    }
    s.unused_bytes = static_cast<std::int32_t>(std::min<std::int64_t>(
        static_cast<std::int64_t>(s.unused_bytes) + static_cast<std::int64_t>(blank), std::numeric_limits<std::int32_t>::max()));
    std::array<std::uint8_t, 4> count{};
    encode_fixed32(count, 0, s.unused_bytes);
    if (write_at(s.source, header::kUnusedBytesOffset, count) != 4) report(message::kUnusedCountNotStored);
    return 1;
  }

  // In place: the bytes after the text are cleared, so that reading the file
  // in order (as re-indexing does) finds no remains of the longer old text.
  std::fill(record_.begin() + static_cast<std::ptrdiff_t>(length),
            record_.begin() + static_cast<std::ptrdiff_t>(old_length), std::uint8_t{0});
  const auto stored = std::span(record_).first(static_cast<std::size_t>(old_length));
  if (write_at(s.source, old_offset, stored) != old_length) {
    report(message::kRecordNotSaved);
    return -1;
  }
  return 1;
}

int CardFiles::read_vlr_sequential(int f, std::int64_t position) {
  if (!valid_slot(f)) return -1;
  FileSlot& s = slot(f);
  if (position >= 0) (void)s.source.seek(position);
  sequential_position = std::max<std::int64_t>(s.source.tell(), 0);
  end_of_file_flag = 'N';
  FileBytes bytes(s.source);
  const VlrText t = read_vlr_text(bytes, record_);
  sequential_position += static_cast<std::int64_t>(t.skipped);
  if (t.end_of_file) end_of_file_flag = 'Y';
  return static_cast<int>(t.length);
}

}  // namespace fylo::storage
