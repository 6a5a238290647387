// Foreign text files: records read by delimiter and appended at the end.
#include <algorithm>

#include "storage/byte_coding.h"
#include "storage/byte_sources.h"
#include "storage/card_files.h"
#include "storage/foreign_reader.h"
#include "storage/foreign_writer.h"
#include "storage/storage_messages.h"

namespace fylo::storage {
namespace {

ForeignFormat format_of(const FileSlot& s) {
  return ForeignFormat{s.file_type, s.delimiter[0], s.delimiter[1]};
}

}  // namespace

ReadResult CardFiles::read_foreign_record(int f, std::int64_t n) {
  FileSlot& s = slot(f);
  const auto nothing = [&](Status status) {
    record_[0] = kTextEnd;
    return ReadResult{std::move(status), 0, true};
  };
  if (s.indexed() && n >= 0) {
    // A foreign file's index is read as blocks of 16 positions of 608 bytes;
    // only the offset table is needed.
    std::array<std::uint8_t, index_format::kForeignOffsetTableSize> offsets{};
    const std::int64_t block = index_format::block_of(static_cast<std::int32_t>(n), index_format::kForeignRecordsPerBlock);
    if (s.index.seek(block * static_cast<std::int64_t>(index_format::kForeignBlockSize)) < 0)
      return nothing(file_failure(s, s.index, Failure::kSeek, message::kRecordUnreadable));
    const std::int64_t got = s.index.read(offsets);
    if (got < 0) return nothing(file_failure(s, s.index, Failure::kRead, message::kRecordUnreadable));
    const std::int32_t offset =
        got == static_cast<std::int64_t>(offsets.size())
            ? decode_fixed32(offsets, index_format::kOffsetEntrySize * static_cast<std::size_t>(index_format::position_in_block(static_cast<std::int32_t>(n), index_format::kForeignRecordsPerBlock)))
            : index_format::kNoRecord;
    if (offset < 0)  // no record at this position
      return nothing(Status(Failure::kNoRecord, message::kRecordUnreadable, std::string(s.name())));
    n = offset;
  }
  if (n >= 0 && s.source.seek(n) < 0) return nothing(file_failure(s, s.source, Failure::kSeek, message::kRecordUnreadable));
  const std::int64_t here = std::max<std::int64_t>(s.source.tell(), 0);
  ReadResult result;
  result.position = here;
  s.source.clear_error();  // so that a failure of this read is told from the end of the file
  if (s.foreign.valid_at != here) {
    // Reading starts somewhere new: a LF there is bare unless a CR precedes it.
    s.foreign.line_feed = LineFeedState{};
    if (here > 0 && s.source.seek(here - 1) >= 0) s.foreign.line_feed.previous_byte = s.source.read_byte();
  }
  FileBytes bytes(s.source, s.foreign.read_end >= 0 ? std::max<std::int64_t>(s.foreign.read_end - here, 0) : -1);
  const ForeignText t = read_foreign_text(bytes, format_of(s), s.foreign.line_feed, record_);
  s.foreign.valid_at = s.source.tell();
  result.end_of_file = t.end_of_file;
  result.length = t.stored + 1;
  if (t.end_of_file && s.source.error() != 0) {
    s.foreign.valid_at = -1;
    return nothing(file_failure(s, s.source, Failure::kRead, message::kRecordUnreadable));
  }
  return result;
}

Status CardFiles::append_foreign_record(int f) {
  FileSlot& s = slot(f);
  const ForeignFormat format = format_of(s);
  const LineEnds line_ends =
      format.file_type == file_type::kWordPerfect ? LineEnds::kCrLf : detect_line_ends(s.source);
  std::array<std::uint8_t, kForeignRecordOutputSize> out{};
  const std::size_t n = encode_foreign_record(record_, format, line_ends, out);
  s.foreign.valid_at = -1;
  const std::int64_t end = s.source.seek_end();
  if (end < 0) return file_failure(s, s.source, Failure::kSeek, message::kRecordNotSaved);
  // A last record with no delimiter (or part of one) after it is ended
  // first, so that it does not run on into this one.
  std::array<std::uint8_t, kRecordEndSize> record_end{};
  const auto ending = std::span(record_end).first(encode_record_end(format, line_ends, record_end));
  const auto missing = ending.subspan(record_end_present(s.source, end, ending));
  std::int64_t at = end;
  if (!missing.empty()) {
    if (Status ended = write_at(s, s.source, end, missing, message::kRecordNotSaved); !ended.ok()) return ended;
    at += static_cast<std::int64_t>(missing.size());
  }
  return write_at(s, s.source, at, std::span(out).first(n), message::kRecordNotSaved);
}

}  // namespace fylo::storage
