// The open-file table's lifecycle, the record dispatch by file type, and the
// record counts.
#include "storage/card_files.h"

#include <algorithm>
#include <limits>

#include "storage/byte_sources.h"
#include "storage/foreign_reader.h"
#include "storage/storage_messages.h"
#include "storage/vlr_reader.h"

namespace fylo::storage {
namespace {

// The slot number is written as a single digit, which holds for slots 0 to 5: slot 3 gives a
// blank, "3" and three blanks.
void set_name_prefix(FileSlot& s, int f) {
  s.file_name.fill(0);
  s.file_name[0] = ' ';
  s.file_name[1] = static_cast<char>('0' + f);
  s.file_name[2] = s.file_name[3] = s.file_name[4] = ' ';
}

// A count leaves room for the record after the last, which a new record
// becomes: record numbers are 32-bit.
std::int32_t to_count(std::int64_t n) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(n, 0, std::numeric_limits<std::int32_t>::max() - 1));
}

}  // namespace

CardFiles::CardFiles() {
  for (int f = 0; f < kFileSlots; ++f) set_name_prefix(slots_[static_cast<std::size_t>(f)], f);
}

CardFiles::~CardFiles() {
  for (int f = 0; f < kFileSlots; ++f) close_signature_cache(f);
}

// The read-ahead stops only when it serves this slot; another slot's goes on. The fresh slot has
// lost its name prefix, so that is set again last.
void CardFiles::reset_slot(int f) {
  if (!valid_slot(f)) return;
  if (read_ahead_ && read_ahead_->slot == f) stop_read_ahead();
  close_signature_cache(f);
  FileSlot& s = slots_[static_cast<std::size_t>(f)];
  s = FileSlot{};
  set_name_prefix(s, f);
}

Status file_failure(const FileSlot& s, const console::File& file, Failure kind, std::string_view text) {
  return Status(kind, text, std::string(s.name()), file.error());
}

// A short write counts as a full disk: 300 of 512 bytes written gives kNoSpace. The bytes that did
// get out stay in the file; append_at_end is the caller that cuts them off.
Status write_at(const FileSlot& s, console::File& file, std::int64_t offset, std::span<const std::uint8_t> bytes,
                std::string_view text) {
  if (file.seek(offset) < 0) return file_failure(s, file, Failure::kSeek, text);
  const std::int64_t written = file.write(bytes);
  if (written < 0) return file_failure(s, file, Failure::kWrite, text);
  if (written != static_cast<std::int64_t>(bytes.size())) return file_failure(s, file, Failure::kNoSpace, text);
  return {};
}

Status append_at_end(const FileSlot& s, console::File& file, std::span<const std::uint8_t> bytes,
                     std::string_view text, std::int64_t& where) {
  where = file.seek_end();
  if (where < 0) return file_failure(s, file, Failure::kSeek, text);
  Status written = write_at(s, file, where, bytes, text);
  // The result of the cut is dropped so that the caller sees the failure of the write itself.
  if (!written.ok()) (void)file.truncate(where);
  return written;
}

// The windows are forgotten before they change slots, or bytes of the previous slot's files could
// be served for the new one. An invalid f leaves the read-ahead off.
void CardFiles::start_read_ahead(int f) {
  if (!read_ahead_) read_ahead_ = std::make_unique<ReadAhead>();
  forget_read_ahead();
  read_ahead_->slot = valid_slot(f) ? f : -1;
}

void CardFiles::stop_read_ahead() {
  if (!read_ahead_) return;
  forget_read_ahead();
  read_ahead_->slot = -1;
}

void CardFiles::forget_read_ahead() {
  if (!read_ahead_) return;
  read_ahead_->source.forget();
  read_ahead_->index.forget();
}

FileWindow* CardFiles::window_of(FileSlot& s, const console::File& file) {
  // The test for a negative slot must come first: slot() answers an invalid number with slot 0,
  // which would otherwise seem to be read ahead while the read-ahead is off.
  if (!read_ahead_ || read_ahead_->slot < 0 || &slot(read_ahead_->slot) != &s) return nullptr;
  return &file == &s.source ? &read_ahead_->source : &read_ahead_->index;
}

ReadResult CardFiles::read_at(FileSlot& s, console::File& file, std::int64_t offset, std::span<std::uint8_t> out,
                              std::string_view text) {
  if (FileWindow* window = window_of(s, file)) {
    const auto bytes = window->read(file, offset, out.size());
    // A result without a value is a failed read; a short one is the end of the file and goes back
    // as a length, just as on the direct path below.
    if (!bytes) return {file_failure(s, file, Failure::kRead, text)};
    std::copy(bytes->begin(), bytes->end(), out.begin());
    return ReadResult::of_length(bytes->size());
  }
  const std::int64_t got = file.read_at(offset, out);
  if (got < 0) return {file_failure(s, file, Failure::kRead, text)};
  return ReadResult::of_length(static_cast<std::size_t>(got));
}

ReadResult CardFiles::read_record(int f, std::int32_t n) {
  if (!valid_slot(f)) return {Status(Failure::kNoRecord, message::kRecordUnreadable)};
  FileSlot& s = slot(f);
  // Foreign files are sorted out first, as their file_type names a foreign format and would match
  // neither card file type below.
  if (s.is_foreign()) return read_foreign_record(f, n);
  if (s.file_type == file_type::kFixed) return read_fixed_record(f, n);
  if (s.file_type == file_type::kVlr)
    return s.indexed() ? read_vlr_record(f, n) : read_vlr_sequential(f, n);
  // A type no card file has: nothing can be read as a record.
  record_[0] = kTextEnd;
  return {Status(Failure::kDamaged, message::kRecordUnreadable, std::string(s.name()))};
}

ReadResult CardFiles::view_record(int f, std::int32_t n, RecordView& view) {
  if (valid_slot(f) && !slot(f).is_foreign()) {
    FileSlot& s = slot(f);
    if (s.file_type == file_type::kFixed) return view_fixed_record(f, n, view);
    if (s.file_type == file_type::kVlr && s.indexed()) return view_vlr_record(f, n, view);
  }
  // The view spans the whole record buffer, so the record's length is the one in the result. With
  // cleared at 0, take_record has nothing to do.
  view = {record_, 0};
  return read_record(f, n);
}

void CardFiles::take_record(const RecordView& view) {
  if (view.cleared == 0) return;
  // Clearing comes before copying, so that no bytes of an earlier, longer record remain behind
  // this one.
  std::fill_n(record_.begin(), view.cleared, std::uint8_t{0});
  std::copy(view.bytes.begin(), view.bytes.end(), record_.begin());
}

Status CardFiles::write_record(int f, std::int32_t n) {
  if (!valid_slot(f)) return Status(Failure::kWrite, message::kRecordNotSaved);
  // Whatever the write then does, later reads must not find the old bytes in a window, so the
  // windows are emptied even when the write is refused below.
  forget_read_ahead();
  FileSlot& s = slot(f);
  if (s.read_only) return Status(Failure::kWrite, message::kReadOnlyNotSaved, std::string(s.name()));
  if (!s.source.linked()) return Status(Failure::kWrite, message::kFileGone, std::string(s.name()));
  if (s.is_foreign()) return append_foreign_record(f);
  if (s.file_type == file_type::kFixed) return write_fixed_record(f, n);
  if (s.file_type == file_type::kVlr) return write_vlr_record(f, n);
  return Status(Failure::kDamaged, message::kRecordNotSaved, std::string(s.name()));
}

std::int32_t CardFiles::record_count(int f) {
  if (!valid_slot(f)) return 0;
  FileSlot& s = slot(f);
  const bool places_in_index = s.file_type == file_type::kVlr || s.is_foreign();
  if (places_in_index && s.indexed()) return s.record_count;
  const std::int64_t size = s.source.size();
  if (size < 0) return 0;
  // A partial record at the end is not counted: 1250 bytes with data from 200 and records of 100
  // give 10. A source shorter than its header gives a negative number, which to_count makes 0.
  return to_count((size - s.data_start) / std::max(s.record_size, 1));
}

Status CardFiles::recount_records(int f) {
  if (!valid_slot(f)) return {};
  FileSlot& s = slot(f);
  const bool places_in_index = s.file_type == file_type::kVlr || s.is_foreign();
  if (!s.indexed() || !places_in_index) {
    s.record_count = record_count(f);
    return {};
  }
  const std::int64_t z = s.index.size();
  const std::int64_t b = s.block_size;
  if (z < 0) {
    s.record_count = 0;
    return {};
  }
  if (z % b != 0) {
    // The blocks cannot be trusted to say where the last record is.
    s.record_count = count_records_in_source(f);
    // The count is already in the slot by now; only the report is left out after the first time.
    if (s.index_damage_reported) return {};
    s.index_damage_reported = true;
    return Status(Failure::kDamaged, message::kIndexSizeDamaged, std::string(s.name()));
  }
  // The leading block alone, or an empty file, means no records.
  if (z <= b) {
    s.record_count = 0;
    return {};
  }
  const std::int64_t blocks = (z - b) / b;
  const std::int64_t got = s.index.seek(z - b) < 0 ? -1 : s.index.read(std::span(s.block).first(s.block_size));
  // The read has overwritten the block buffer, so the cached number must change with it: to the
  // last block, or to -1 when the read fell short. An index of 1536 bytes in blocks of 512 has 2
  // as its last block.
  s.cached_block = got == b ? to_count(blocks) : -1;
  int used = 0;
  // Places fill from the front, so the first negative offset ends the used ones.
  if (s.records_per_block > 1 && got == b)
    while (used < s.records_per_block && s.place_offset(used) >= 0) ++used;
  // One is taken off for the unused place of record 0: 3 blocks of 10 places with 4 used in the
  // last give 2 * 10 + 4 - 1 = 23. With one record a block, block 1 is record 0's, so 3 blocks
  // give 2. An empty first block gives -1, which to_count makes 0.
  const std::int64_t count = s.records_per_block > 1
                                 ? (blocks - 1) * s.records_per_block + used - 1
                                 : blocks - 1;
  s.record_count = to_count(count);
  return {};
}

std::int32_t CardFiles::count_records_in_source(int f) {
  FileSlot& s = slot(f);
  const std::int64_t saved = s.source.tell();
  // The texts go into a buffer of their own, so that counting leaves the shared record buffer
  // untouched.
  std::array<std::uint8_t, kRecordBufferSize> scratch{};
  std::int64_t count = 0;
  FileBytes bytes(s.source);
  if (s.file_type == file_type::kVlr) {
    // The read that meets the end of the file is not counted, so only texts that end before it
    // are.
    if (s.source.seek(s.data_start) >= 0)
      while (!read_vlr_text(bytes, scratch).end_of_file) ++count;
  } else if (s.source.seek(0) >= 0) {
    const ForeignFormat format{s.file_type, s.delimiter[0], s.delimiter[1]};
    LineFeedState line_feed;
    for (;;) {
      const ForeignText t = read_foreign_text(bytes, format, line_feed, scratch);
      const bool blank = std::all_of(scratch.begin(), scratch.begin() + static_cast<std::ptrdiff_t>(t.stored),
                                     [](std::uint8_t c) { return c == kHardLineEnd; });
      // The last text counts without a closing delimiter unless it is empty or only hard line
      // ends: A, B and an unclosed C give 3, while A, B and trailing line ends give 2. Blank texts
      // before the end do count.
      if (!t.end_of_file || !blank) ++count;
      if (t.end_of_file) break;
    }
  }
  if (saved >= 0) (void)s.source.seek(saved);
  // The walk has read through the source, so the position kept for foreign reading is marked
  // invalid, whether or not the seek back worked.
  s.foreign.valid_at = -1;
  return to_count(count);
}

}  // namespace fylo::storage
