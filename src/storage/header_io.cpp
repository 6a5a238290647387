// Reading and writing the headers of an open file.
#include <algorithm>
#include <cerrno>

#include "storage/card_files.h"
#include "storage/header_codec.h"
#include "storage/storage_messages.h"

namespace fylo::storage {

// Moves headers between an open file and its slot: read_header fills the slot from one header,
// write_header makes one or both from the slot. The source header has to be read before the index
// header, because the index is judged against the file type and record size which that first read
// left in the slot. An accepted index header sets the block geometry that block reads and writes
// rely on; a refused one sets index_status to 'N'.
ReadResult CardFiles::read_header(int f, char which) {
  if (!valid_slot(f) || (which != 'S' && which != 'I')) return {Status(Failure::kRead, message::kSourceHeaderUnreadable)};
  FileSlot& s = slot(f);
  std::fill_n(record_.begin(), header::kReadScratch, std::uint8_t{0});
  const auto area = std::span(record_).first(header::kSize);

  if (which == 'S') {
    const std::int64_t got = s.source.seek(0) < 0 ? -1 : s.source.read(area);
    if (got < 0) return {file_failure(s, s.source, Failure::kRead, message::kSourceHeaderUnreadable)};
    const SourceHeader h = parse_source_header(area.first(static_cast<std::size_t>(got)));
    s.file_type = h.file_type;
    s.number_of_fields = h.number_of_fields;
    s.left_margin = h.left_margin;
    s.right_margin = h.right_margin;
    s.record_size = h.record_size;
    s.unused_bytes = h.unused_bytes;
    s.damaged_header = h.damaged;
    // A damaged header makes the slot read-only even when the file itself can be written.
    s.read_only = h.damaged || s.source.read_only();
    if (h.has_field_names)
      for (std::size_t e = 0; e < header::kFieldNameEntries; ++e) s.fields.names[e] = h.field_names[e];
    return ReadResult::of_length(static_cast<std::size_t>(got));
  }

  const std::int64_t got = s.index.seek(0) < 0 ? -1 : s.index.read(area);
  // A failed read is passed on as zero bytes, which never parse as valid, so both failures end in
  // the branch below and got tells them apart.
  const IndexHeader h = parse_index_header(area.first(static_cast<std::size_t>(std::max<std::int64_t>(got, 0))));
  if (!h.valid) {
    s.index_status = 'N';
    const Failure kind = got < 0 ? Failure::kRead : Failure::kDamaged;
    return {file_failure(s, s.index, kind, message::kIndexHeaderIncorrect)};
  }
  if (!index_fits_source(h, s.file_type, s.record_size)) {
    s.index_status = 'N';
    return {Status(Failure::kDamaged, message::kIndexNotThisFile, std::string(s.name()))};
  }
  s.index_status = 'S';
  s.set_strings_per_record(h.strings_per_record);
  if (s.is_foreign()) {
    s.delimiter = h.delimiter;
    s.reserved = h.reserved;
    s.file_type = h.file_type;
  }
  s.set_block_geometry(h.file_type);
  // A block buffered under the previous geometry may have another size and other positions.
  s.cached_block = -1;
  return ReadResult::of_length(static_cast<std::size_t>(got));
}

// An OK status means that nothing forbids writing; an invalid slot gives OK too.
Status CardFiles::read_only_reason(int f) {
  if (!valid_slot(f)) return {};
  const FileSlot& s = slot(f);
  if (s.source.read_only()) return Status(Failure::kOpen, message::kFileReadOnly, std::string(s.name()), EACCES);
  if (s.damaged_header) return Status(Failure::kDamaged, message::kSourceHeaderDamaged, std::string(s.name()));
  return {};
}

Status CardFiles::write_header(char mode, int f, std::span<std::uint8_t> buffer) {
  if (!valid_slot(f) || buffer.size() < header::kWriteScratch || (mode != 'S' && mode != 'M' && mode != 'B'))
    return Status(Failure::kWrite, message::kSourceHeaderNotStored);
  FileSlot& s = slot(f);
  forget_read_ahead();
  encode_common_header(s, buffer);
  // Has to precede the index write below, which takes its length from block_size.
  s.set_block_geometry(s.file_type);
  if (mode == 'S' || mode == 'B') {
    encode_source_identity(s, buffer);
    // With 'B' a failed source write returns here, before the index file is touched.
    if (Status written = write_at(s, s.source, 0, buffer.first(header::kSize), message::kSourceHeaderNotStored);
        !written.ok())
      return written;
  }
  if (mode == 'M' || mode == 'B') {
    before_index_write(f);
    encode_index_identity(buffer);
    s.cached_block = -1;
    return write_at(s, s.index, 0, buffer.first(static_cast<std::size_t>(s.block_size)), message::kIndexHeaderNotStored);
  }
  return {};
}

}  // namespace fylo::storage
