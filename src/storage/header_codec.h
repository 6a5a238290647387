// Source and index headers as bytes: what a header says, and the bytes that
// a file slot's attributes make. No file is touched here.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "storage/file_slot.h"
#include "storage/source_header_format.h"

namespace fylo::storage {

struct SourceHeader {
  bool card_file = false;  // the first 13 bytes say "Fylo Source V"
  // A card file header whose record size or file type no card file has:
  // writing by it would put records where they are not.
  bool damaged = false;
  int file_type = file_type::kUnknown;
  int number_of_fields = 0;
  int left_margin = header::kDefaultLeftMargin;
  int right_margin = header::kDefaultRightMargin;
  int record_size = 1;
  std::int32_t unused_bytes = 0;
  bool has_field_names = false;  // names below were copied (fields above 0)
  std::array<std::array<char, header::kFieldNameSize>, header::kFieldNameEntries> field_names{};
};

struct IndexHeader {
  bool valid = false;  // the first 13 bytes say "Fylo Index  V"
  int strings_per_record = 1;
  int file_type = 0;  // byte 29: above 0 means blocks with place tables
  int record_size = 1;  // as the source header's, clamped the same way
  std::array<int, 2> delimiter{};
  std::array<int, 2> reserved{};
};

// Reads a source header; bytes past the end of a short header count as zero.
// Out-of-range values are clamped: fields above 15 give 0, margins to 0-70
// and 9-77, the record size to 1-4800 (and the header is then damaged).
SourceHeader parse_source_header(std::span<const std::uint8_t> bytes);
// Reads an index header; D outside 1-16 gives 1.
IndexHeader parse_index_header(std::span<const std::uint8_t> bytes);
// Whether an index with header h can be the index of a source file of this
// type and record size: a foreign file's index has a foreign type (11-13), a
// card file's index its own type (and a fixed-length file's its record
// size). Any other index lays out its blocks for another file.
bool index_fits_source(const IndexHeader& h, int source_type, int record_size);

// Clears the first 608 bytes of buffer and fills bytes 17-255 from the slot,
// as both headers carry them.
void encode_common_header(const FileSlot& slot, std::span<std::uint8_t> buffer);
// Puts the source header's text and, when the file has fields, its names.
void encode_source_identity(const FileSlot& slot, std::span<std::uint8_t> buffer);
// Puts the index header's text over bytes 0-16.
void encode_index_identity(std::span<std::uint8_t> buffer);

}  // namespace fylo::storage
