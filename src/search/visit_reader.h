// The reads of a search visit: index blocks and records of one file, taken
// through windows of the index and source files. Each read leaves the
// record buffer and the slot's cached block exactly as the record and
// block reads of the open-file table would.
#pragma once

#include <cstdint>
#include <span>

#include "search/file_window.h"
#include "storage/card_files.h"

namespace fylo::search {

class VisitReader {
 public:
  // The files may have been written since the last read.
  void forget() {
    index_.forget();
    source_.forget();
  }

  // The signature area of index block b of file f (a block number, as the
  // memory index counts them); empty when the block cannot be read.
  std::span<const std::uint8_t> signature_area(storage::CardFiles& files, int f, std::int32_t b);
  // Makes block b, last returned by signature_area, the slot's cached
  // block, so that the places of its records are at hand.
  void cache_block(storage::CardFiles& files, int f, std::int32_t b);
  // Reads record r (1 or more) of file f into the record buffer.
  storage::ReadResult read_record(storage::CardFiles& files, int f, std::int32_t r);

 private:
  storage::ReadResult read_fixed(storage::CardFiles& files, storage::FileSlot& s, std::int32_t r);
  storage::ReadResult read_placed(storage::CardFiles& files, storage::FileSlot& s, std::int32_t r);
  std::span<const std::uint8_t> block_bytes(storage::FileSlot& s, std::int32_t b);

  FileWindow index_;
  FileWindow source_;
};

}  // namespace fylo::search
