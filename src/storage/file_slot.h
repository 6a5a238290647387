// One entry of the open-file table: everything the program knows about an
// open file, its handles, its one cached index block and its field tables.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "console/file_system.h"
#include "storage/file_types.h"
#include "storage/foreign_reader.h"
#include "storage/index_format.h"

namespace fylo::storage {

inline constexpr int kFileSlots = 6;  // slot 0 only reads a field definition file
inline constexpr int kFirstUserFile = 1;
inline constexpr int kLastUserFile = 5;


// Field numbers index the tables directly; entry 0 stays empty.
inline constexpr int kFieldTableEntries = 33;
inline constexpr int kMaxFields = 26;
inline constexpr std::size_t kFieldNameSize = 12;
inline constexpr std::size_t kFieldNameLength = 8;
inline constexpr std::size_t kFieldMaskSize = 16;
inline constexpr std::size_t kFieldMaskLength = 15;

namespace field_kind {
inline constexpr std::uint8_t kPlain = 1;
inline constexpr std::uint8_t kNumber = 2;  // "NS"
inline constexpr std::uint8_t kDate = 3;    // "DS"
inline constexpr std::uint8_t kTime = 4;    // "TS"
inline constexpr std::uint8_t kMask = 5;    // "MS"
}  // namespace field_kind

struct FieldTables {
  std::array<std::array<char, kFieldNameSize>, kFieldTableEntries> names{};
  std::array<std::uint8_t, kFieldTableEntries> kinds{};
  std::array<std::uint8_t, kFieldTableEntries> widths{};
  std::array<std::uint8_t, kFieldTableEntries> decimals{};
  std::array<std::array<char, kFieldMaskSize>, kFieldTableEntries> masks{};
  std::array<char, kFieldTableEntries> selection{};  // the field selection list of copies
};

// The index density (1-5) whose signature strings per record are d.
constexpr int index_density(int strings_per_record) {
  int density = 1;
  while (density < 5 && (1 << (density - 1)) < strings_per_record) ++density;
  return density;
}

// The file-name record: " 3   " (a blank, the slot's digit, three blanks)
// and the file name, at most 24 characters kept, zero-terminated.
inline constexpr std::size_t kFileNameRecordSize = 30;
inline constexpr std::size_t kFileNamePrefix = 5;
inline constexpr std::size_t kFileNameKept = 24;

// How a foreign file was left by the last read, so that reading on from
// there sees the same line ends as one long read would.
struct ForeignReadState {
  std::int64_t valid_at = -1;  // the file offset where line_feed holds
  LineFeedState line_feed;
  // Where reading records stops as at the file's end (-1: at its end): a
  // search that appends to the file it reads sees the file as it began.
  std::int64_t read_end = -1;
};

// Where a file's records and their places lie, as its slot tells: what the
// slot's readers need apart from its handles.
struct RecordGeometry {
  int file_type = file_type::kFixed;
  int records_per_block = index_format::kColumns;
  int block_size = static_cast<int>(index_format::kSignatureAreaSize);
  std::size_t length_table = 0;
  std::int32_t data_start = 0;
  int record_size = 1;

  std::int32_t block_of(std::int32_t n) const { return index_format::block_of(n, records_per_block); }
  int position_of(std::int32_t n) const { return index_format::position_in_block(n, records_per_block); }
  // The place at a position of an index block's bytes.
  std::int32_t place_offset_in(std::span<const std::uint8_t> block, int position) const;
  std::int32_t place_length_in(std::span<const std::uint8_t> block, int position) const;
  // A place a VLR record can have: in the record area, as long as a stored
  // record can be (its zero byte at least, a record at most).
  bool in_record_area(std::int32_t offset, std::int32_t length) const;
  // A fixed-length file's records: the S bytes each takes, and where record
  // n begins.
  std::size_t fixed_record_size() const;
  std::int64_t fixed_record_offset(std::int32_t n) const {
    return data_start + (static_cast<std::int64_t>(n) - 1) * static_cast<std::int64_t>(fixed_record_size());
  }
};

struct FileSlot {
  char status = 'C';  // 'O' open, 'C' closed
  console::File source;
  console::File index;
  // The source file's Linux path as it was opened: the name shown may be
  // relative, and the current directory may change while the file is open.
  std::string source_path;
  // The index file's, as it was opened (its signature cache records it).
  std::string index_path;
  int file_type = file_type::kFixed;
  int number_of_fields = 0;
  char index_status = 'N';  // 'S' valid index file, 'N' none
  // Saves are refused: the source file can only be read, or its header is
  // damaged, so that writing by it would put records where they are not.
  bool read_only = false;
  bool damaged_header = false;
  // A damaged index size is reported once per opening, not at every count.
  bool index_damage_reported = false;
  std::array<char, kFileNameRecordSize> file_name{};
  int record_size = 1;  // fixed: record length; VLR: minimum record size; foreign: 1
  int strings_per_record = 1;  // D
  int records_per_block = index_format::kColumns;  // R = 16 / D
  int block_size = static_cast<int>(index_format::kSignatureAreaSize);  // B
  int left_margin = 0;
  int right_margin = 76;
  std::int32_t data_start = 0;
  std::int32_t record_count = 0;
  std::int32_t cached_block = -1;
  std::int32_t unused_bytes = 0;
  std::array<int, 2> delimiter{};
  std::array<int, 2> reserved{};
  // Index blocks first..last are held in the memory index; 0 and 0 when none.
  std::int32_t memory_first = 0;
  std::int32_t memory_last = 0;
  std::array<std::uint8_t, index_format::kMaxBlockSize> block{};
  std::size_t length_table = 0;    // where the length table starts in block
  std::size_t signature_area = 0;  // where the signature area starts in block
  FieldTables fields;
  ForeignReadState foreign;

  bool is_open() const { return status == 'O'; }
  bool indexed() const { return index_status == 'S'; }
  bool is_foreign() const { return file_type >= file_type::kFirstForeign; }
  std::string_view name() const;

  // Sets B and the table positions for the given type and the slot's R:
  // type 0 keeps only the signature area in a block.
  void set_block_geometry(int type);
  void set_strings_per_record(int d);

  std::span<std::uint8_t, index_format::kSignatureAreaSize> signature_bytes() {
    return std::span(block).subspan(signature_area).first<index_format::kSignatureAreaSize>();
  }
  // The index block and the position in it of record n.
  std::int32_t block_of(std::int32_t n) const { return index_format::block_of(n, records_per_block); }
  int position_of(std::int32_t n) const { return index_format::position_in_block(n, records_per_block); }
  std::int32_t place_offset(int position) const { return geometry().place_offset_in(block, position); }
  std::int32_t place_length(int position) const { return geometry().place_length_in(block, position); }
  bool in_record_area(std::int32_t offset, std::int32_t length) const {
    return geometry().in_record_area(offset, length);
  }
  std::size_t fixed_record_size() const { return geometry().fixed_record_size(); }
  std::int64_t fixed_record_offset(std::int32_t n) const { return geometry().fixed_record_offset(n); }
  RecordGeometry geometry() const {
    return {file_type, records_per_block, block_size, length_table, data_start, record_size};
  }
  void set_place(int position, std::int32_t offset, std::int32_t length);
  // Makes the block buffer an empty data block: no places (-1), no
  // signature bits. Block 1 keeps position 0 for record 0, never a real one.
  void clear_block(bool first_block);

  void clear_field_tables() { fields = FieldTables{}; }
};

}  // namespace fylo::storage
