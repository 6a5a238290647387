// The block geometry and the place tables of a file slot.
#include "storage/file_slot.h"

#include <algorithm>
#include <cstring>

#include "storage/byte_coding.h"
#include "storage/record_text.h"
#include "storage/source_header_format.h"

namespace fylo::storage {

// Keeps the layout of a slot's index block and reads and writes the record places in it. A block
// with places holds an offset table, a length table and then the signature area; one without
// places holds signatures alone. The table positions set by set_block_geometry steer the place
// methods and clear_block, so they must match the block's bytes.
std::string_view FileSlot::name() const {
  const char* start = file_name.data() + kFileNamePrefix;
  return {start, ::strnlen(start, kFileNameRecordSize - kFileNamePrefix)};
}

void FileSlot::set_block_geometry(int type) {
  // Uses records_per_block, so set_strings_per_record has to come first when the density changes.
  const bool with_places = type > file_type::kFixed;
  block_size = static_cast<int>(index_format::block_size(with_places, records_per_block));
  length_table = with_places ? index_format::kOffsetEntrySize * records_per_block : 0;
  signature_area = with_places ? index_format::kPlaceEntrySize * records_per_block : 0;
}

void FileSlot::set_strings_per_record(int d) {
  strings_per_record = d;
  records_per_block = index_format::records_per_block(d);
}

std::int32_t RecordGeometry::place_offset_in(std::span<const std::uint8_t> bytes, int position) const {
  return decode_fixed32(bytes, index_format::kOffsetEntrySize * position);
}

std::int32_t RecordGeometry::place_length_in(std::span<const std::uint8_t> bytes, int position) const {
  return decode_fixed16(bytes, length_table + index_format::kLengthEntrySize * position);
}

bool RecordGeometry::in_record_area(std::int32_t offset, std::int32_t length) const {
  // A length of 0, as clear_block stores for record 0, is refused. The end of the file is not
  // tested here.
  return offset >= data_start && length >= 1 && length <= static_cast<std::int32_t>(kMaxTextLength);
}

std::size_t RecordGeometry::fixed_record_size() const {
  // Clamped so that a record size out of range cannot give a zero or negative step between
  // records.
  return static_cast<std::size_t>(std::clamp(record_size, header::kMinRecordSize, header::kMaxRecordSize));
}

void FileSlot::set_place(int position, std::int32_t offset, std::int32_t length) {
  encode_fixed32(block, index_format::kOffsetEntrySize * position, offset);
  encode_fixed16(block, length_table + index_format::kLengthEntrySize * position, length);
}

void FileSlot::clear_block(bool first_block) {
  const bool with_places = signature_area > 0;
  // Bytes of the buffer past block_size keep their old contents.
  const auto bytes = std::span(block).first(static_cast<std::size_t>(block_size));
  std::fill(bytes.begin(), bytes.end(), std::uint8_t{0});
  if (with_places) std::fill_n(bytes.begin(), signature_area, std::uint8_t{0xFF});  // -1 everywhere
  // Must follow the fill, which would otherwise leave -1 at position 0.
  if (with_places && first_block) set_place(0, 0, 0);
}

}  // namespace fylo::storage
