// Every reader of stored bytes over arbitrary input: the VLR reader, the
// foreign readers in each format, the headers and the field split. A reader
// never writes past its buffer, always ends its text with a zero byte, makes
// no record longer than a record may be and always comes to the end.
//
// Input: one byte choosing the reader and format, then the stored bytes.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "fuzz/fuzz_support.h"
#include "storage/byte_sources.h"
#include "storage/field_split.h"
#include "storage/foreign_reader.h"
#include "storage/header_codec.h"
#include "storage/record_text.h"
#include "storage/vlr_reader.h"

namespace {

using fylo::fuzzing::check;
using namespace fylo::storage;

// The text's zero byte lies within the first `most` bytes.
void check_ended(std::span<const std::uint8_t> out, std::size_t stored, std::size_t most) {
  check(stored <= most);
  check(out[stored] == kTextEnd);
}

void read_vlr(std::span<const std::uint8_t> bytes) {
  MemoryBytes source(bytes);
  std::array<std::uint8_t, kMaxTextLength + 1> out{};
  std::size_t taken = 0;
  for (;;) {
    const VlrText t = read_vlr_text(source, out);
    check(t.length >= 1 && t.length <= kMaxTextLength + 1);
    check_ended(out, t.length - 1, kMaxTextLength);
    for (std::size_t k = 0; k + 1 < t.length; ++k) check(out[k] != kTextEnd);
    taken += t.skipped + t.length - 1;
    check(taken <= bytes.size());
    if (t.end_of_file) break;
    ++taken;  // the zero byte that ended it
  }
}

ForeignFormat foreign_format(std::uint8_t choice) {
  ForeignFormat f;
  f.file_type = file_type::kAscii + choice % 3;
  switch ((choice / 3) % 4) {
    case 0:
      f.first_delimiter = 13;
      break;
    case 1:
      f.first_delimiter = 13;
      f.second_delimiter = 13;
      break;
    case 2:
      f.first_delimiter = 12;
      break;
    default:
      f.first_delimiter = 32 + (choice / 12) % 96;
      break;
  }
  return f;
}

void read_foreign(std::uint8_t choice, std::span<const std::uint8_t> bytes) {
  const ForeignFormat format = foreign_format(choice);
  MemoryBytes source(bytes);
  LineFeedState line_feed;
  std::array<std::uint8_t, kForeignOutputSize> out{};
  // Each record takes at least one byte, so the file ends within this many.
  for (std::size_t records = 0; records <= bytes.size() + 1; ++records) {
    const ForeignText t = read_foreign_text(source, format, line_feed, out);
    check_ended(out, t.stored, kForeignOutputSize - 1);
    if (t.end_of_file) return;
  }
  check(false);  // a reader that never reached the end
}

void read_headers_and_fields(std::span<const std::uint8_t> bytes) {
  const SourceHeader h = parse_source_header(bytes);
  check(h.number_of_fields >= 0 && h.number_of_fields <= header::kMaxHeaderFields);
  check(h.record_size >= header::kMinRecordSize && h.record_size <= header::kMaxRecordSize);
  const IndexHeader i = parse_index_header(bytes);
  check(i.strings_per_record >= 1 && i.strings_per_record <= 16);

  std::array<std::uint8_t, kRecordBufferSize> text{};
  std::copy_n(bytes.begin(), std::min(bytes.size(), kMaxTextLength), text.begin());
  const FieldPointers fields = split_fields(text);
  for (const std::uint8_t* p : fields) check(field_length(p) <= kMaxTextLength);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::uint8_t choice = data[0];
  const std::span<const std::uint8_t> bytes(data + 1, size - 1);
  switch (choice % 3) {
    case 0:
      read_vlr(bytes);
      break;
    case 1:
      read_foreign(static_cast<std::uint8_t>(choice / 3), bytes);
      break;
    default:
      read_headers_and_fields(bytes);
      break;
  }
  return 0;
}
