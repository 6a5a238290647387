// The open-file table and everything that moves records between the open
// files and the one shared record buffer: headers, records of every file
// type, record counts and index blocks with their one-block cache.
//
// Nothing here shows or asks anything: every operation returns a Status (or a
// result holding one) that the command the user runs shows, so that no record
// is taken for saved that is not on disk and none is shown that was not read.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string_view>

#include "storage/file_slot.h"
#include "storage/file_window.h"
#include "storage/record_text.h"
#include "storage/signature_cache.h"
#include "storage/status.h"

namespace fylo::storage {

// The memory index is also the sorts' work area, which needs room for the
// sort table and 4000 keys of the longest kind (see transfer/sort_area.h);
// loading an index still fills no more than kMemoryIndexFill.
inline constexpr std::size_t kMemoryIndexSize = 160000;
// Loading the memory index fills at most this much of it.
inline constexpr std::size_t kMemoryIndexFill = 24320;

// A record's stored bytes where they lie. While the read-ahead is on, the
// records of a fixed-length or indexed VLR file are looked at in its window,
// valid until the next read of that file; any other read goes through the
// record buffer, which the bytes then are.
struct RecordView {
  std::span<const std::uint8_t> bytes;
  // The bytes of the record buffer that read_record would have zeroed
  // before reading the record: 0 when the record is in the buffer already.
  std::size_t cleared = 0;
};

// Bytes of a file: offset .. offset + length - 1.
struct ByteRange {
  std::int64_t offset = 0;
  std::int64_t length = 0;
};

// A new index block: its number, or the failure.
struct [[nodiscard]] BlockAppend {
  Status status;
  std::int32_t number = -1;
};

class CardFiles {
 public:
  CardFiles();
  // Ends the signature caches' sessions of writes.
  ~CardFiles();
  CardFiles(const CardFiles&) = delete;
  CardFiles& operator=(const CardFiles&) = delete;

  // Slot f, 0 to 5.
  FileSlot& slot(int f) { return slots_[static_cast<std::size_t>(valid_slot(f) ? f : 0)]; }
  static bool valid_slot(int f) { return f >= 0 && f < kFileSlots; }

  std::span<std::uint8_t, kRecordBufferSize> record_buffer() { return record_; }

  // File 1's index blocks held in memory; also the sorts' work area.
  std::array<std::uint8_t, kMemoryIndexSize> memory_index{};

  // Closes slot f's handles and empties it: status C, its name blanked, its
  // tables cleared, no cached block and no memory index range.
  void reset_slot(int f);

  // ---- Headers ----
  // which 'S' (source) or 'I' (index); length is the bytes read. Fails for an
  // unreadable source header, or a wrong index header (the file is then
  // unindexed). Sets the slot's attributes.
  ReadResult read_header(int f, char which);
  // Why the file in slot f opens for reading only, in the words opening it
  // shows: its source file can only be read, or its header is damaged. Ok
  // when it may be written.
  Status read_only_reason(int f);
  // mode 'S' source header, 'M' index header, 'B' both.
  Status write_header(char mode, int f, std::span<std::uint8_t> buffer);
  Status write_header(char mode, int f) { return write_header(mode, f, record_); }

  // ---- Records ----
  // Reads record n into the record buffer. For a VLR or foreign file without
  // index n is a byte offset to start at, or -1 to go on from the last read;
  // the result then says where the record began and whether the file ended.
  // kNoRecord when the index has no record at n (the buffer is left as it
  // was); any other failure means the buffer holds no record.
  ReadResult read_record(int f, std::int32_t n);
  // Record n as read_record reads it, without copying it into the record
  // buffer where that can be left out (RecordView); the buffer changes
  // only where read_record's failures change it.
  ReadResult view_record(int f, std::int32_t n, RecordView& view);
  // Puts the viewed record into the record buffer as read_record would have:
  // call it before the file is read again.
  void take_record(const RecordView& view);
  // Writes the record buffer as record n (a foreign file: appends).
  Status write_record(int f, std::int32_t n);
  // position: a byte offset, or -1 to go on.
  ReadResult read_vlr_sequential(int f, std::int64_t position);

  // After a kill in the middle of moving a VLR record that grew, keeps the
  // copy the index places and blanks the other (index_format.h). Ok when no
  // move was under way.
  Status settle_record_move(int f);

  std::int32_t record_count(int f);
  // Counts the records afresh into the slot; fails (kDamaged) when a damaged
  // index made it count them from the source file, the first time only.
  Status recount_records(int f);
  // With the source header read and the index file open in slot f: takes
  // the index when the file may use it. It is left out (closed, the slot
  // unindexed) with the failure when it cannot be written while the source
  // can, when its header is wrong or another file's, and when it is not
  // whole: its size not whole blocks, or for a fixed-length file too few
  // blocks for the records, whose signature strings searches would miss.
  Status take_index(int f);

  // ---- Index blocks ----
  // mode 'M': number is a block number (the memory index serves it when it
  // holds it); 'R': a record number, read only; 'A': a record number whose
  // block, when it lies beyond the index's end, is appended with the empty
  // blocks before it (a failure appends none). length is the bytes read, 0
  // past the index's end.
  ReadResult read_index_block(int f, std::int32_t number, char mode);
  // Whether reads of block of slot s come from the memory index.
  bool in_memory_index(const FileSlot& s, std::int32_t block) const;
  // Writes the block buffer as the block of record n.
  Status write_index_block(int f, std::int32_t n);
  // Appends one empty block.
  BlockAppend append_index_block(int f);
  // Cuts f's index back to size bytes when it has grown past them: the
  // blocks appended for a record that was then not stored go again.
  Status cut_index_back(int f, std::int64_t size);
  // Writes whole blocks from block `first` on, as many as the bytes hold (a
  // builder that makes them in memory writes many at once).
  Status write_index_blocks(int f, std::int32_t first, std::span<const std::uint8_t> blocks);


  // ---- Signature caches ----
  // Where the signature caches of the indexes live; none are kept while the
  // directory is empty.
  void use_signature_caches(SignatureCacheSetting setting) { cache_setting_ = std::move(setting); }
  // The signature cache of file f's index, exact and ready to screen from:
  // made when there is none. Null when it cannot be had: the search then
  // reads the index blocks. Every write of f's index through this table
  // keeps it exact.
  SignatureCache* signature_cache(int f);
  // Ends the session of writes of file f's cache and forgets it (an index
  // about to be replaced).
  void close_signature_cache(int f);
  // Removes the cache of an index that has been replaced.
  void remove_signature_cache(const console::FileId& index) const;
  // Where the bytes of record r of file f lie in its source file, as far as
  // the index (read for a VLR file) tells; none when it cannot say.
  std::optional<ByteRange> record_range(int f, std::int32_t r);

  // ---- Read-ahead ----
  // Until stop_read_ahead, the record and index block reads of file f go
  // through windows read in large chunks, as a search taking the file in
  // order wants. Every write through the table, and emptying the slot,
  // forgets what the windows hold.
  void start_read_ahead(int f);
  void stop_read_ahead();
  bool reading_ahead(int f) const { return read_ahead_ && read_ahead_->slot == f; }

 private:
  // The move note: the record moved and its old and new offsets; all zero
  // for none.
  struct MoveNote {
    std::int32_t record = 0;
    std::int32_t from = 0;
    std::int32_t to = 0;
  };
  Status write_move_note(int f, const MoveNote& note);
  // Zeroes length bytes of an old copy at offset and counts them as unused.
  Status blank_copy(int f, std::int32_t offset, std::size_t length);

  struct ReadAhead {
    int slot = -1;
    FileWindow source;
    FileWindow index;
  };
  // Reads out.size() bytes (fewer at the end of the file) at offset of the
  // slot's source or index file, through the read-ahead windows when on.
  ReadResult read_at(FileSlot& s, console::File& file, std::int64_t offset, std::span<std::uint8_t> out,
                     std::string_view text);
  // The read-ahead window of the slot's file; none when the read-ahead is
  // not on for the slot.
  FileWindow* window_of(FileSlot& s, const console::File& file);
  void forget_read_ahead();

  ReadResult read_fixed_record(int f, std::int32_t n);
  ReadResult view_fixed_record(int f, std::int32_t n, RecordView& view);
  Status write_fixed_record(int f, std::int32_t n);
  std::optional<ByteRange> fixed_record_range(int f, std::int32_t n);
  ReadResult read_vlr_record(int f, std::int32_t n);
  ReadResult view_vlr_record(int f, std::int32_t n, RecordView& view);
  // Where record n of an indexed VLR file is stored, or the failure that
  // read_vlr_record gives (with the record buffer changed as it changes it).
  struct VlrPlace {
    std::int64_t offset = 0;
    std::size_t length = 0;
  };
  std::optional<ReadResult> place_vlr_record(int f, std::int32_t n, VlrPlace& place);
  ReadResult damaged_place(const FileSlot& s);
  Status write_vlr_record(int f, std::int32_t n);
  // n: a record number when the file is indexed, else a byte offset or -1.
  ReadResult read_foreign_record(int f, std::int64_t n);
  Status append_foreign_record(int f);
  // The index block operations; the texts are the failure's for the caller
  // (read_block appends a block in mode 'A', a write).
  ReadResult read_block(int f, std::int32_t number, char mode, std::string_view read_text,
                        std::string_view write_text);
  Status store_block(int f, std::int32_t n, std::string_view text);
  BlockAppend append_block(int f, std::string_view text);
  // Appends empty blocks until the index holds block; a failure cuts the
  // index back to size, its size before.
  Status extend_index(int f, std::int32_t block, std::int64_t size, std::string_view text);
  std::int32_t count_records_in_source(int f);
  Status check_index_size(int f);

  // The signature cache of slot f's index follows a write about to be made.
  void before_index_write(int f);
  IndexGeometry index_geometry(const FileSlot& s) const {
    return {s.block_size, s.signature_area, s.strings_per_record};
  }

  std::array<FileSlot, kFileSlots> slots_;
  std::array<SignatureCache, kFileSlots> caches_;
  SignatureCacheSetting cache_setting_;
  std::array<std::uint8_t, kRecordBufferSize> record_{};
  std::unique_ptr<ReadAhead> read_ahead_;  // made on first use: its windows are large
};

// Writes bytes at the end of the file, where returns; a write that fails
// part way is cut back off, so that the file is as it was.
Status append_at_end(const FileSlot& s, console::File& file, std::span<const std::uint8_t> bytes,
                     std::string_view text, std::int64_t& where);
// Writes bytes at offset: ok, or the failure (text) of the slot's file.
Status write_at(const FileSlot& s, console::File& file, std::int64_t offset, std::span<const std::uint8_t> bytes,
                std::string_view text);
// The failure of the slot's file after a read, seek or sync that failed.
Status file_failure(const FileSlot& s, const console::File& file, Failure kind, std::string_view text);

}  // namespace fylo::storage
