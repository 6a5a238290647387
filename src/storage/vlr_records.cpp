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

// Whether the place at position p of the block in the buffer is one a save
// may write over: in the record area and inside the file, shared with no
// other place of its block, and starting where a record starts (after the
// zero byte that ends the one before, or at the start of the record area).
bool sound_place(FileSlot& s, int p, std::int64_t file_size) {
  const std::int64_t offset = s.place_offset(p);
  const std::int64_t length = s.place_length(p);
  if (!s.in_record_area(static_cast<std::int32_t>(offset), static_cast<std::int32_t>(length)) ||
      offset + length > file_size)
    return false;
  for (int q = 0; q < s.records_per_block; ++q) {
    const std::int64_t other = s.place_offset(q);
    const std::int64_t other_length = s.place_length(q);
    if (q != p && other >= 0 && other < offset + length && offset < other + other_length) return false;
  }
  if (offset == s.data_start) return true;
  std::array<std::uint8_t, 1> before{};
  return s.source.seek(offset - 1) >= 0 && s.source.read(before) == 1 && before[0] == kTextEnd;
}

}  // namespace

std::optional<ReadResult> CardFiles::place_vlr_record(int f, std::int32_t n, VlrPlace& place) {
  FileSlot& s = slot(f);
  const auto unreadable = [&](Failure kind) {
    return ReadResult{Status(kind, message::kRecordUnreadable, std::string(s.name()))};
  };
  if (n < 0) return unreadable(Failure::kNoRecord);
  // The block of a search's run of records is read once.
  if (s.block_of(n) != s.cached_block) {
    const ReadResult block = read_block(f, n, 'R', message::kRecordUnreadable, message::kRecordUnreadable);
    if (!block.ok()) return block;
    if (block.length < static_cast<std::size_t>(s.block_size))
      return unreadable(block.length == 0 ? Failure::kNoRecord : Failure::kDamaged);
  }
  const int p = s.position_of(n);
  const std::int32_t offset = s.place_offset(p);
  const std::int32_t stored = s.place_length(p);
  if (offset < 0 && stored < 0) return unreadable(Failure::kNoRecord);  // the buffer stays as it was
  if (!s.in_record_area(offset, stored)) return damaged_place(s);
  place = {offset, static_cast<std::size_t>(stored)};
  return std::nullopt;
}

// A damaged place is no record: never the text of another, nor whatever
// the buffer held before.
ReadResult CardFiles::damaged_place(const FileSlot& s) {
  record_[0] = kTextEnd;
  return {Status(Failure::kDamaged, message::kPlaceDamaged, std::string(s.name()))};
}

ReadResult CardFiles::read_vlr_record(int f, std::int32_t n) {
  VlrPlace place;
  if (auto failed = place_vlr_record(f, n, place)) return std::move(*failed);
  FileSlot& s = slot(f);
  std::fill_n(record_.begin(), place.length + 1, std::uint8_t{0});
  ReadResult read =
      read_at(s, s.source, place.offset, std::span(record_).first(place.length), message::kRecordUnreadable);
  if (!read.ok()) record_[0] = kTextEnd;
  if (read.ok() && read.length < place.length) return damaged_place(s);  // the place runs past the end of the file
  return read;
}

ReadResult CardFiles::view_vlr_record(int f, std::int32_t n, RecordView& view) {
  FileSlot& s = slot(f);
  FileWindow* window = window_of(s, s.source);
  view = {record_, 0};
  if (window == nullptr) return read_vlr_record(f, n);
  VlrPlace place;
  if (auto failed = place_vlr_record(f, n, place)) return std::move(*failed);
  const auto bytes = window->read(s.source, place.offset, place.length);
  if (bytes && bytes->size() == place.length) {
    view = {*bytes, place.length + 1};
    return ReadResult::of_length(place.length);
  }
  // The buffer as reading into it would have left it.
  std::fill_n(record_.begin(), place.length + 1, std::uint8_t{0});
  if (!bytes) return {file_failure(s, s.source, Failure::kRead, message::kRecordUnreadable)};
  std::copy(bytes->begin(), bytes->end(), record_.begin());
  return damaged_place(s);
}

Status CardFiles::write_vlr_record(int f, std::int32_t n) {
  FileSlot& s = slot(f);
  const auto not_saved = [&](Failure kind) { return Status(kind, message::kRecordNotSaved, std::string(s.name())); };
  if (!s.indexed()) return Status(Failure::kNoIndex, message::kNoIndexRecordNotSaved, std::string(s.name()));
  if (n < 1) return not_saved(Failure::kNoRecord);
  const ReadResult block = read_block(f, n, 'A', message::kRecordNotSaved, message::kRecordNotSaved);
  if (!block.ok()) return block.status;
  if (block.length < static_cast<std::size_t>(s.block_size)) return not_saved(Failure::kDamaged);
  // Every record takes its own position, a new one too, even with free
  // positions before it (a copy made backwards past the last record, a
  // damaged index): its signature strings are stored at its own number.
  const int p = s.position_of(n);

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
  const std::int64_t file_size = s.source.size();
  if (file_size < 0) return file_failure(s, s.source, Failure::kRead, message::kRecordNotSaved);
  // A place that cannot be the record's own (outside the file, over another
  // record, an impossible length): writing there would destroy what is
  // there, so the record goes to the end and the place is left alone.
  const bool damaged = !is_new && !sound_place(s, p, file_size);
  const auto text = std::span(record_).first(length);

  if (is_new || damaged || static_cast<std::int32_t>(length) > old_length) {
    if (file_size + static_cast<std::int64_t>(length) > std::numeric_limits<std::int32_t>::max())
      return not_saved(Failure::kNoSpace);
    // Until the index places the new copy, a kill leaves a copy that the
    // index does not know beside the one it does; the note lets the next
    // open keep only the one placed.
    const bool blank_old = !is_new && !damaged;
    const std::int32_t from = blank_old ? old_offset : index_format::kNoRecord;
    if (Status noted = write_move_note(f, {n, from, static_cast<std::int32_t>(file_size)}); !noted.ok())
      return noted;
    std::int64_t end = 0;
    if (Status written = append_at_end(s, s.source, text, message::kRecordNotSaved, end); !written.ok()) {
      (void)write_move_note(f, {});  // the old copy is the only one still
      return written;
    }
    s.set_place(p, static_cast<std::int32_t>(end), static_cast<std::int32_t>(length));
    if (Status placed = store_block(f, n, message::kRecordNotSaved); !placed.ok()) {
      // Without its place the text at the end would be no record, and a
      // later Files > Index would make it one.
      if (s.source.truncate(end) == 0) (void)write_move_note(f, {});
      return placed;
    }
    if (blank_old)
      if (Status blanked = blank_copy(f, old_offset, static_cast<std::size_t>(std::max(old_length, std::int32_t{1})));
          !blanked.ok())
        return blanked;
    if (Status cleared = write_move_note(f, {}); !cleared.ok()) return cleared;
    if (damaged) return Status(Failure::kLeftover, message::kPlaceDamagedSaved, std::string(s.name()));
    return {};
  }

  // In place: the bytes after the text are cleared, so that reading the file
  // in order (as re-indexing does) finds no remains of the longer old text.
  std::fill(record_.begin() + static_cast<std::ptrdiff_t>(length),
            record_.begin() + static_cast<std::ptrdiff_t>(old_length), std::uint8_t{0});
  return write_at(s, s.source, old_offset, std::span(record_).first(static_cast<std::size_t>(old_length)),
                  message::kRecordNotSaved);
}

ReadResult CardFiles::read_vlr_sequential(int f, std::int64_t position) {
  if (!valid_slot(f)) return {Status(Failure::kNoRecord, message::kRecordUnreadable), 0, true};
  FileSlot& s = slot(f);
  if (position >= 0 && s.source.seek(position) < 0)
    return {file_failure(s, s.source, Failure::kSeek, message::kRecordUnreadable), 0, true};
  ReadResult result;
  s.source.clear_error();  // so that a failure of this read is told from the end of the file
  result.position = std::max<std::int64_t>(s.source.tell(), 0);
  FileBytes bytes(s.source);
  const VlrText t = read_vlr_text(bytes, record_);
  result.position += static_cast<std::int64_t>(t.skipped);
  result.end_of_file = t.end_of_file;
  result.length = t.length;
  if (t.end_of_file && s.source.error() != 0) {
    record_[0] = kTextEnd;
    result.status = file_failure(s, s.source, Failure::kRead, message::kRecordUnreadable);
  }
  return result;
}

}  // namespace fylo::storage
