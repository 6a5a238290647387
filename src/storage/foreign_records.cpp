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

int CardFiles::read_foreign_record(int f, std::int64_t n) {
  if (!valid_slot(f)) return -1;
  FileSlot& s = slot(f);
  if (s.indexed() && n >= 0) {
    // A foreign file's index is read as blocks of 16 positions of 608 bytes;
    // only the offset table is needed.
    std::array<std::uint8_t, index_format::kForeignOffsetTableSize> offsets{};
    const std::int64_t block = n / index_format::kForeignRecordsPerBlock + 1;
    const std::int64_t got = s.index.seek(block * static_cast<std::int64_t>(index_format::kForeignBlockSize)) < 0
                                 ? -1
                                 : s.index.read(offsets);
    const std::int32_t offset =
        got == static_cast<std::int64_t>(offsets.size())
            ? decode_fixed32(offsets, index_format::kOffsetEntrySize * static_cast<std::size_t>(n % index_format::kForeignRecordsPerBlock))
            : index_format::kNoRecord;
    if (offset < 0) {  // no record at this position
      record_[0] = kTextEnd;
      end_of_file_flag = 'Y';
      return -1;
    }
    n = offset;
  }
  if (n >= 0 && s.source.seek(n) < 0) {
    record_[0] = kTextEnd;
    end_of_file_flag = 'Y';
    return -1;
  }
  const std::int64_t here = std::max<std::int64_t>(s.source.tell(), 0);
  sequential_position = here;
  end_of_file_flag = 'N';
  if (s.foreign.valid_at != here) {
    // Reading starts somewhere new: a LF there is bare unless a CR precedes it.
    s.foreign.line_feed = LineFeedState{};
    if (here > 0 && s.source.seek(here - 1) >= 0) s.foreign.line_feed.previous_byte = s.source.read_byte();
  }
  FileBytes bytes(s.source);
  const ForeignText t = read_foreign_text(bytes, format_of(s), s.foreign.line_feed, record_);
  s.foreign.valid_at = s.source.tell();
  if (t.end_of_file) end_of_file_flag = 'Y';
  return static_cast<int>(t.stored + 1);
}

int CardFiles::append_foreign_record(int f) {
  if (!valid_slot(f)) return -1;
  FileSlot& s = slot(f);
  const ForeignFormat format = format_of(s);
  const LineEnds line_ends =
      format.file_type == file_type::kWordPerfect ? LineEnds::kCrLf : detect_line_ends(s.source);
  std::array<std::uint8_t, kForeignRecordOutputSize> out{};
  const std::size_t n = encode_foreign_record(record_, format, line_ends, out);
  s.foreign.valid_at = -1;
  const std::int64_t written = s.source.seek_end() < 0 ? -1 : s.source.write(std::span(out).first(n));
  if (written != static_cast<std::int64_t>(n)) {
    report(message::kRecordNotSaved);
    return -1;
  }
  return static_cast<int>(written);
}

}  // namespace fylo::storage
