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

ReadResult CardFiles::read_vlr_record(int f, std::int32_t n) {
  FileSlot& s = slot(f);
  if (n < 0) return {Status(Failure::kNoRecord, message::kRecordUnreadable, std::string(s.name()))};
  std::int32_t number = n;
  const ReadResult block = read_block(f, number, 'R', message::kRecordUnreadable, message::kRecordUnreadable);
  if (!block.ok()) return block;
  if (block.length < static_cast<std::size_t>(s.block_size)) {
    const Failure kind = block.length == 0 ? Failure::kNoRecord : Failure::kDamaged;
    return {Status(kind, message::kRecordUnreadable, std::string(s.name()))};
  }
  const int p = s.position_of(n);
  const std::int32_t offset = s.place_offset(p);
  const std::int32_t stored = s.place_length(p);
  if (offset < 0 || stored < 0)  // no record here: the buffer stays as it was
    return {Status(Failure::kNoRecord, message::kRecordUnreadable, std::string(s.name()))};
  // A damaged length never makes a read larger than a record.
  const std::size_t length = std::min<std::size_t>(static_cast<std::size_t>(stored), kMaxTextLength);
  std::fill_n(record_.begin(), length + 1, std::uint8_t{0});
  ReadResult read = read_at(s, s.source, offset, std::span(record_).first(length), message::kRecordUnreadable);
  if (!read.ok()) record_[0] = kTextEnd;
  return read;
}

Status CardFiles::write_vlr_record(int f, std::int32_t n) {
  FileSlot& s = slot(f);
  const auto not_saved = [&](Failure kind) { return Status(kind, message::kRecordNotSaved, std::string(s.name())); };
  if (!s.indexed()) return Status(Failure::kNoIndex, message::kNoIndexRecordNotSaved, std::string(s.name()));
  if (n < 1) return not_saved(Failure::kNoRecord);
  std::int32_t number = n;
  const ReadResult block = read_block(f, number, 'A', message::kRecordNotSaved, message::kRecordNotSaved);
  if (!block.ok()) return block.status;
  if (block.length < static_cast<std::size_t>(s.block_size)) return not_saved(Failure::kDamaged);
  n = number;
  int p = s.position_of(n);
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
  // blanked over whatever is there. So is a place past the end of the file:
  // writing there would make the file as large as the damaged offset says.
  const std::int64_t file_size = s.source.size();
  if (file_size < 0) return file_failure(s, s.source, Failure::kSeek, message::kRecordNotSaved);
  const bool damaged = !is_new && (old_length < 0 || old_length > static_cast<std::int32_t>(kMaxTextLength) ||
                                   old_offset < s.data_start ||
                                   static_cast<std::int64_t>(old_offset) + old_length > file_size);
  const auto text = std::span(record_).first(length);

  if (is_new || damaged || static_cast<std::int32_t>(length) > old_length) {
    const std::int64_t end = s.source.seek_end();
    if (end < 0) return file_failure(s, s.source, Failure::kSeek, message::kRecordNotSaved);
    if (end > std::numeric_limits<std::int32_t>::max()) return not_saved(Failure::kNoSpace);
    const auto new_offset = static_cast<std::int32_t>(end);
    // Until the index places the new copy, a kill leaves a copy that the
    // index does not know beside the one it does; the note lets the next
    // open keep only the one placed.
    const bool blank_old = !is_new && !damaged;
    const std::int32_t from = blank_old ? old_offset : index_format::kNoRecord;
    const std::int32_t placed_record = n - (s.position_of(n) - p);
    if (Status noted = write_move_note(f, {placed_record, from, new_offset}); !noted.ok()) return noted;
    if (Status written = write_at(s, s.source, end, text, message::kRecordNotSaved); !written.ok()) {
      (void)write_move_note(f, {});  // the old copy is the only one still
      return written;
    }
    s.set_place(p, new_offset, static_cast<std::int32_t>(length));
    if (Status placed = store_block(f, n, message::kRecordNotSaved); !placed.ok()) return placed;
    if (blank_old)
      if (Status blanked = blank_copy(f, old_offset, static_cast<std::size_t>(std::max(old_length, std::int32_t{1})));
          !blanked.ok())
        return blanked;
    return write_move_note(f, {});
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
