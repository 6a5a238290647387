// Reading and storing the records the transfer commands move: one place
// where a record is read from its file and one where a copy is stored, so
// that every record written gets its signature strings and reaches the
// disk, a batch at a time, and every failure is shown to the user before
// false returns.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "console/console.h"
#include "files/card_file.h"
#include "storage/card_files.h"

namespace fylo::transfer {

// Reads record r of card file f into the record buffer.
bool read_source_record(console::Console& con, storage::CardFiles& files, int f, std::int32_t r);

// The most records stored into a file before they are committed to the
// disk together.
inline constexpr std::size_t kBatchRecords = 512;

// Records stored into card file f without waiting for the disk for each,
// and the commit of what was stored. A store that fails is kept to be shown
// after the commit, so that while its message waits for the user the disk
// holds what came before it.
class DeferredStores {
 public:
  DeferredStores(console::Console& con, storage::CardFiles& files, int f) : con_(con), files_(files), f_(f) {}

  // Stores the record buffer as record n (a foreign file appends it); false
  // when it is not stored with its signature strings. Store no more before
  // the commit then.
  bool store_copy(std::int32_t n);
  // Stores record n empty.
  bool store_empty(std::int32_t n);
  // Commits the records stored since the last commit, if any: false (shown)
  // when the commit failed.
  bool commit();
  // Shows the store that failed since the last time, if one did.
  void show_store_failure();
  // Both: the commit, then the store that failed. False when the commit did.
  bool finish() {
    const bool committed = commit();
    show_store_failure();
    return committed;
  }
  // Records stored and not yet committed.
  std::size_t pending() const { return pending_; }

 private:
  console::Console& con_;
  storage::CardFiles& files_;
  const int f_;
  std::size_t pending_ = 0;
  std::optional<files::StoreResult> failed_;
};

// Copies stored in batches and, for a move, their source records emptied
// once the batch's copies and their signature strings are on the disk: a
// source record is never emptied whose copy may be lost. The caller ends
// with finish(), whatever stopped it.
class BatchedCopy {
 public:
  static constexpr std::int32_t kNoSource = 0;
  BatchedCopy(console::Console& con, storage::CardFiles& files, int source, int destination)
      : source_(con, files, source), destination_(con, files, destination) {}

  // Stores the record buffer as record d of the destination; source record
  // r (kNoSource: none) is emptied with the batch. A full batch is finished.
  // False when the command must stop: the copy or finishing the batch failed.
  bool copy(std::int32_t d, std::int32_t r);
  // Commits the batch's copies, then empties their sources and commits
  // those. A failed commit of the copies leaves every source of the batch
  // as it was; the next batch starts empty either way.
  bool finish();

 private:
  DeferredStores source_;
  DeferredStores destination_;
  std::vector<std::int32_t> emptied_;  // the sources of the batch's copies
};

// Reading a foreign file's records from its start to its end.
class ForeignSource {
 public:
  ForeignSource(storage::CardFiles& files, int f) : files_(files), f_(f) {}
  // Reads the next record into the record buffer; false once the file has
  // no record left (its end, or a read that failed: failed() tells).
  bool read_next(console::Console& con);

 private:
  storage::CardFiles& files_;
  int f_;
  std::int32_t next_ = 0;
  bool ended_ = false;
};

}  // namespace fylo::transfer
