// The open-file table and everything that moves records between the open
// files and the one shared record buffer: headers, records of every file
// type, record counts and index blocks with their one-block cache.
//
// A failed write is shown on the message line where it happens and returns a
// negative result, so that no record is taken for saved that is not on disk.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "console/console.h"
#include "storage/file_slot.h"
#include "storage/record_text.h"

namespace fylo::storage {

// The memory index is also the sorts' work area, which needs room for the
// sort table and 4000 keys of the longest kind (see transfer/sort_area.h);
// loading an index still fills no more than kMemoryIndexFill.
inline constexpr std::size_t kMemoryIndexSize = 160000;
// Loading the memory index fills at most this much of it.
inline constexpr std::size_t kMemoryIndexFill = 24320;

class CardFiles {
 public:
  explicit CardFiles(console::Console& con);
  CardFiles(const CardFiles&) = delete;
  CardFiles& operator=(const CardFiles&) = delete;

  console::Console& console() { return con_; }

  // Slot f, 0 to 5.
  FileSlot& slot(int f) { return slots_[static_cast<std::size_t>(valid_slot(f) ? f : 0)]; }
  static bool valid_slot(int f) { return f >= 0 && f < kFileSlots; }

  std::span<std::uint8_t, kRecordBufferSize> record_buffer() { return record_; }

  // Y when a sequential read found the end of its file; shared by all files.
  char end_of_file_flag = 'N';
  // Where the record last read by a sequential reader starts in its file.
  std::int64_t sequential_position = 0;
  // File 1's index blocks held in memory; also the sorts' work area.
  std::array<std::uint8_t, kMemoryIndexSize> memory_index{};

  // Closes slot f's handles and empties it: status C, its name blanked, its
  // tables cleared, no cached block and no memory index range.
  void reset_slot(int f);

  // ---- Headers ----
  // which 'S' (source) or 'I' (index). Returns the bytes read (0 or more), or
  // -1 for an unreadable source header or a wrong index header (the file is
  // then unindexed). Sets the slot's attributes.
  int read_header(int f, char which);
  // mode 'S' source header, 'M' index header, 'B' both. Returns the count of
  // the last write, or -1 after showing the failure.
  int write_header(char mode, int f, std::span<std::uint8_t> buffer);
  int write_header(char mode, int f) { return write_header(mode, f, record_); }

  // ---- Records ----
  // Reads record n into the record buffer. For a VLR or foreign file without
  // index n is a byte offset to start at, or -1 to go on from the last read.
  int read_record(int f, std::int32_t n);
  // Writes the record buffer as record n (a foreign file: appends). Negative
  // on failure.
  int write_record(int f, std::int32_t n);

  int read_fixed_record(int f, std::int32_t n);
  int write_fixed_record(int f, std::int32_t n);
  int read_vlr_record(int f, std::int32_t n);
  int write_vlr_record(int f, std::int32_t n);
  // position: a byte offset, or -1 to go on. Returns the bytes stored plus 1.
  int read_vlr_sequential(int f, std::int64_t position);
  // n: a record number when the file is indexed, else a byte offset or -1.
  int read_foreign_record(int f, std::int64_t n);
  int append_foreign_record(int f);

  std::int32_t record_count(int f);
  void recount_records(int f);

  // ---- Index blocks ----
  // mode 'M': number is a block number (the memory index serves it when it
  // holds it); 'R': a record number, read only; 'A': a record number, and a
  // block beyond the index's end is appended, number becoming the first
  // record of that block (1 for block 1). Returns the bytes read or -1.
  int read_index_block(int f, std::int32_t& number, char mode);
  // Writes the block buffer as the block of record n. Negative on failure.
  int write_index_block(int f, std::int32_t n);
  // Appends one empty block; returns its number or -1.
  std::int32_t append_index_block(int f);

 private:
  void report(std::string_view message);
  // The index block operations; a caller that reports a failure in its own
  // words passes report_failure false.
  int read_block(int f, std::int32_t& number, char mode, bool report_failure);
  int store_block(int f, std::int32_t n, bool report_failure);
  std::int32_t append_block(int f, bool report_failure);
  std::int32_t count_records_in_source(int f);
  bool in_memory_index(const FileSlot& s, std::int32_t block) const;
  std::int64_t write_at(console::File& file, std::int64_t offset, std::span<const std::uint8_t> bytes);

  console::Console& con_;
  std::array<FileSlot, kFileSlots> slots_;
  std::array<std::uint8_t, kRecordBufferSize> record_{};
};

}  // namespace fylo::storage
