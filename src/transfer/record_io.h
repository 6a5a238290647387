// Reading and storing the records the transfer commands move: one place
// where a record is read from its file and one where a copy is stored, so
// that every record written gets its signature strings and reaches the
// disk, and every failure is shown to the user before false returns.
#pragma once

#include <cstdint>

#include "console/console.h"
#include "storage/card_files.h"

namespace fylo::transfer {

// Reads record r of card file f into the record buffer.
bool read_source_record(console::Console& con, storage::CardFiles& files, int f, std::int32_t r);
// Stores the record buffer as record n of f (a foreign file appends it).
bool store_copy(console::Console& con, storage::CardFiles& files, int f, std::int32_t n);
// Fills the record buffer with zero bytes over f's record size.
void clear_record_buffer(storage::CardFiles& files, int f);
// Stores record n of f empty.
bool store_empty(console::Console& con, storage::CardFiles& files, int f, std::int32_t n);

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
