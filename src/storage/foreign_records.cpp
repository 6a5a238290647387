// Foreign text files: records read by delimiter and appended at the end.
#include <algorithm>
#include <limits>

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
    // Read with the geometry its header gives, as the count and the search
    // take it: only the offset of the record is needed.
    std::int32_t number = static_cast<std::int32_t>(std::min<std::int64_t>(n, std::numeric_limits<std::int32_t>::max()));
    const ReadResult block = read_block(f, number, 'R', message::kRecordUnreadable, message::kRecordUnreadable);
    if (!block.ok()) return nothing(block.status);
    const std::int32_t offset = block.length == static_cast<std::size_t>(s.block_size)
                                    ? s.place_offset(s.position_of(number))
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
  s.foreign.valid_at = -1;
  const std::int64_t size = s.source.seek_end();
  if (size < 0) return file_failure(s, s.source, Failure::kSeek, message::kRecordNotSaved);
  // A last record with no delimiter (or part of one) after it is ended
  // first, so that it does not run on into this one.
  std::array<std::uint8_t, kRecordEndSize> record_end{};
  const auto ending = std::span(record_end).first(encode_record_end(format, line_ends, record_end));
  const auto missing = ending.subspan(record_end_present(s.source, size, ending));
  std::array<std::uint8_t, kRecordEndSize + kForeignRecordOutputSize> out{};
  std::copy(missing.begin(), missing.end(), out.begin());
  const std::size_t n = missing.size() + encode_foreign_record(record_, format, line_ends, std::span(out).subspan(missing.size()));
  std::int64_t end = 0;
  return append_at_end(s, s.source, std::span(out).first(n), message::kRecordNotSaved, end);
}

}  // namespace fylo::storage
