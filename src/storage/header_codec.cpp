// Parsing and building the 256-byte headers.
#include "storage/header_codec.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "storage/byte_coding.h"
#include "storage/index_format.h"

namespace fylo::storage {
namespace {

// Turns header bytes into a SourceHeader or IndexHeader, and a slot's attributes back into header
// bytes. Parsing first compares the identifying text and returns the defaults when it differs;
// after that each field is read on its own and forced into range. Single bytes are read through
// one bounds-checked accessor, so parsing needs no minimum length. When encoding, the common part
// must come first because it clears the buffer; the source or index text is then laid over it.
std::uint8_t byte_at(std::span<const std::uint8_t> bytes, std::size_t at) {
  return at < bytes.size() ? bytes[at] : 0;
}

// Only the first length characters count, so the version digits after the "V" are not compared.
// length must not exceed text.size(), because text is indexed without a check.
bool starts_with(std::span<const std::uint8_t> bytes, std::string_view text, std::size_t length) {
  for (std::size_t i = 0; i < length; ++i)
    if (byte_at(bytes, i) != static_cast<std::uint8_t>(text[i])) return false;
  return true;
}

struct RecordSize {
  // Within the permitted range even when valid is false, so a caller can use it without checking.
  int value;
  bool valid;  // "%5d" of 1-4800 wrote it
};

// The record size field as "%5d" wrote it: blanks, an optional sign, digits.
RecordSize parse_record_size(std::span<const std::uint8_t> bytes) {
  std::size_t i = header::kRecordSizeOffset;
  const std::size_t end = i + header::kRecordSizeWidth;
  while (i < end && byte_at(bytes, i) == ' ') ++i;
  bool negative = false;
  // Either sign is stepped over, but only '-' sets the flag. A negative size ends up below the
  // minimum: -12 gives value 1 with valid false.
  if (i < end && (byte_at(bytes, i) == '-' || byte_at(bytes, i) == '+'))
    negative = byte_at(bytes, i++) == '-';
  int value = 0;
  // Remembers where the digits begin, so that a blank field can be told from a written number.
  const std::size_t digits = i;
  for (; i < end && byte_at(bytes, i) >= '0' && byte_at(bytes, i) <= '9'; ++i)
    value = value * 10 + (byte_at(bytes, i) - '0');
  if (negative) value = -value;
  const bool has_digits = i > digits;
  // Left-aligned digits are read too; anything else after them is not a size.
  while (i < end && (byte_at(bytes, i) == ' ' || byte_at(bytes, i) == 0)) ++i;
  const bool in_range = value >= header::kMinRecordSize && value <= header::kMaxRecordSize;
  // A size of 120 gives {120, true}, and 4801 gives {4800, false}. For "12x" the scan stops at the
  // x before the end of the field, which gives {12, false}.
  return {std::clamp(value, header::kMinRecordSize, header::kMaxRecordSize), in_range && has_digits && i == end};
}

}  // namespace

// Bytes without the source text give the untouched defaults: card_file false, file type kUnknown
// and damaged false. damaged is thus only set for a file that claims to be a card file.
SourceHeader parse_source_header(std::span<const std::uint8_t> bytes) {
  SourceHeader h;
  if (!starts_with(bytes, header::kSourceText, header::kIdentifyingLength)) return h;
  h.card_file = true;
  h.file_type = byte_at(bytes, header::kFileTypeOffset);
  h.number_of_fields = byte_at(bytes, header::kFieldCountOffset);
  // Zero also leaves has_field_names false, so read_header does not copy names from such a header
  // into the slot.
  if (h.number_of_fields > header::kMaxHeaderFields) h.number_of_fields = 0;
  // Without the flag byte the two margin bytes mean nothing and the defaults stay.
  if (byte_at(bytes, header::kMarginFlagOffset) == header::kMarginFlag) {
    h.left_margin = byte_at(bytes, header::kLeftMarginOffset);
    if (h.left_margin > header::kMaxLeftMargin) h.left_margin = header::kMaxLeftMargin;
    h.right_margin = byte_at(bytes, header::kRightMarginOffset);
    // A right margin that is too small also becomes the maximum, not the nearest limit: 5 gives
    // 77.
    if (h.right_margin < header::kMinRightMargin || h.right_margin > header::kMaxRightMargin)
      h.right_margin = header::kMaxRightMargin;
  }
  if (h.number_of_fields > 0) {
    h.has_field_names = true;
    for (std::size_t e = 0; e < header::kFieldNameEntries; ++e)
      for (std::size_t i = 0; i < header::kFieldNameSize; ++i)
        h.field_names[e][i] =
            static_cast<char>(byte_at(bytes, header::kFieldNamesOffset + e * header::kFieldNameSize + i));
  }
  const RecordSize size = parse_record_size(bytes);
  h.record_size = size.value;
  h.damaged = !size.valid || (h.file_type != file_type::kFixed && h.file_type != file_type::kVlr);
  // decode_fixed32 does not go through byte_at, so the four bytes must be there; a shorter header
  // keeps 0. A negative count is taken as 0.
  if (h.file_type == file_type::kVlr && bytes.size() >= header::kUnusedBytesOffset + 4)
    h.unused_bytes = std::max(decode_fixed32(bytes, header::kUnusedBytesOffset), 0);
  return h;
}

IndexHeader parse_index_header(std::span<const std::uint8_t> bytes) {
  IndexHeader h;
  if (!starts_with(bytes, index_format::kIndexText, index_format::kIdentifyingLength)) return h;
  h.valid = true;
  const int d = byte_at(bytes, header::kSignatureStringsOffset);
  // records_per_block divides by this number, so a zero must not get through.
  h.strings_per_record = d < 1 || d > index_format::kColumns ? 1 : d;
  h.file_type = byte_at(bytes, header::kFileTypeOffset);
  // The valid flag is dropped here: a bad size is merely clamped, and index_fits_source compares
  // the result for fixed-length files.
  h.record_size = parse_record_size(bytes).value;
  h.delimiter = {byte_at(bytes, header::kDelimiterOffset), byte_at(bytes, header::kDelimiterOffset + 1)};
  h.reserved = {byte_at(bytes, header::kReservedOffset), byte_at(bytes, header::kReservedOffset + 1)};
  return h;
}

// For a foreign source the index need only name one of the foreign types, not source_type itself,
// because read_header then takes the type from the index.
bool index_fits_source(const IndexHeader& h, int source_type, int record_size) {
  if (source_type >= file_type::kFirstForeign)
    return h.file_type >= file_type::kAscii && h.file_type <= file_type::kWordPerfect;
  // The records of a fixed-length file are where the record size puts them:
  // another size's signature strings are other records'. A VLR index keeps
  // offsets, which no minimum record size changes.
  return h.file_type == source_type && (source_type != file_type::kFixed || h.record_size == record_size);
}

// buffer must hold at least kWriteScratch bytes, which write_header checks before it calls.
void encode_common_header(const FileSlot& slot, std::span<std::uint8_t> buffer) {
  std::fill_n(buffer.begin(), header::kWriteScratch, std::uint8_t{0});
  std::array<char, header::kRecordSizeWidth + 1> size_text{};
  // The array has one element more than the field for the terminating zero of snprintf, which is
  // not copied into the header.
  std::snprintf(size_text.data(), size_text.size(), "%5d",
                std::clamp(slot.record_size, 0, header::kMaxRecordSize));
  std::copy_n(size_text.begin(), header::kRecordSizeWidth, buffer.begin() + header::kRecordSizeOffset);
  buffer[header::kSignatureStringsOffset] = static_cast<std::uint8_t>(slot.strings_per_record);
  buffer[header::kFileTypeOffset] = static_cast<std::uint8_t>(slot.file_type);
  // A definition file may have raised the fields past what a header holds;
  // more than 15 would read back as none.
  buffer[header::kFieldCountOffset] =
      static_cast<std::uint8_t>(std::clamp(slot.number_of_fields, 0, header::kMaxHeaderFields));
  // Without this flag parse_source_header would ignore the margins stored next to it.
  buffer[header::kMarginFlagOffset] = header::kMarginFlag;
  buffer[header::kLeftMarginOffset] = static_cast<std::uint8_t>(slot.left_margin);
  buffer[header::kRightMarginOffset] = static_cast<std::uint8_t>(slot.right_margin);
  buffer[header::kDelimiterOffset] = static_cast<std::uint8_t>(slot.delimiter[0]);
  buffer[header::kDelimiterOffset + 1] = static_cast<std::uint8_t>(slot.delimiter[1]);
  buffer[header::kReservedOffset] = static_cast<std::uint8_t>(slot.reserved[0]);
  buffer[header::kReservedOffset + 1] = static_cast<std::uint8_t>(slot.reserved[1]);
  std::copy(header::kTextTag.begin(), header::kTextTag.end(), buffer.begin() + header::kTextTagOffset);
  // The count of freed bytes belongs to the file: a header rewritten later
  // must not forget it.
  if (slot.file_type == file_type::kVlr)
    encode_fixed32(buffer, header::kUnusedBytesOffset, slot.unused_bytes);
}

// Must run after encode_common_header, which would wipe the text and names. With no fields the
// name area keeps the zeros from there.
void encode_source_identity(const FileSlot& slot, std::span<std::uint8_t> buffer) {
  std::copy(header::kSourceText.begin(), header::kSourceText.end(), buffer.begin());
  if (slot.number_of_fields > 0)
    for (std::size_t e = 0; e < header::kFieldNameEntries; ++e)
      std::copy(slot.fields.names[e].begin(), slot.fields.names[e].end(),
                buffer.begin() + header::kFieldNamesOffset + e * header::kFieldNameSize);
}

// When both headers are written from one buffer, the source text still stands here. Clearing the
// text area first leaves nothing of it behind, and the field names further on stay in place.
void encode_index_identity(std::span<std::uint8_t> buffer) {
  std::fill_n(buffer.begin(), header::kVersionTextLength + 1, std::uint8_t{0});
  std::copy(index_format::kIndexText.begin(), index_format::kIndexText.end(), buffer.begin());
}

}  // namespace fylo::storage
