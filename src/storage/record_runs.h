// Runs of records read together away from the open-file table: the bytes of
// records first .. first + count - 1 of one file, each as view_record gives
// it, read through descriptors of their own, so that helper threads can read
// and look at the records a search is about to visit. A reader is made from
// the slot as it stands and sees the files as they are on the disk: it is
// for a search during which the file is not written.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "console/shared_reader.h"
#include "storage/card_files.h"
#include "storage/read_room.h"

namespace fylo::storage {

struct RecordRun {
  // For record first + k: where its bytes begin in bytes, and how many there
  // are; kUnread for a record this way does not read (no record at the
  // place, a place that is damaged or runs past the end of the file, a read
  // that failed), which the open-file table reads, to say why.
  static constexpr std::uint32_t kUnread = 0xFFFFFFFF;
  std::int32_t first = 0;
  std::vector<std::uint32_t> at;
  std::vector<std::uint32_t> length;
  ReadRoom bytes;
  // Room the reads work in: the index blocks of the run, as read, and where
  // each record lies in the source file.
  ReadRoom blocks;
  std::vector<std::int64_t> offsets;

  std::int32_t count() const { return static_cast<std::int32_t>(at.size()); }
  std::span<const std::uint8_t> record(std::int32_t k) const {
    return bytes.bytes().subspan(at[static_cast<std::size_t>(k)], length[static_cast<std::size_t>(k)]);
  }
};

class RecordRunReader {
 public:
  // The records of a run are read in spans of at most kLongestRead bytes,
  // taking along gaps of up to kGap bytes between records.
  static constexpr std::int64_t kLongestRead = 4 * 1024 * 1024;
  static constexpr std::int64_t kGap = 4096;

  // The reader of file f; none for a file whose records are not read by
  // number from their own places (not a fixed-length or indexed VLR file),
  // or whose files cannot be read from other threads (planned faults).
  static std::optional<RecordRunReader> of(CardFiles& files, int f);

  // About how many bytes a record takes (its file's average).
  std::int64_t record_bytes() const { return record_bytes_; }
  // Reads the run of count records from first on into run; may be called
  // from several threads at once.
  void read(std::int32_t first, std::int32_t count, RecordRun& run) const;

 private:
  RecordRunReader() = default;
  // The places of the records of an indexed VLR file's run: run.offsets and
  // run.length.
  void find_vlr_places(RecordRun& run) const;
  // Reads the run's blocks into run.blocks; false when they cannot all be
  // read whole.
  bool read_blocks(std::int32_t first_block, std::int32_t blocks, RecordRun& run) const;
  // Reads the records at the places found (run.offsets) into run.bytes.
  void read_records(RecordRun& run) const;

  RecordGeometry geometry_;
  std::int64_t record_bytes_ = 1;
  console::SharedReader source_;
  console::SharedReader index_;
  // The blocks the memory index holds, first_memory_block on, which reads
  // through the table take from it rather than from the index file.
  std::int32_t first_memory_block_ = 0;
  std::vector<std::uint8_t> memory_blocks_;
};

}  // namespace fylo::storage
