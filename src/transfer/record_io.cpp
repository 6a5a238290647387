// Reading and storing records for copy, move and erase.
#include "transfer/record_io.h"

#include <algorithm>

#include "files/card_file.h"
#include "files/show_failure.h"
#include "storage/record_text.h"

namespace fylo::transfer {

bool read_source_record(console::Console& con, storage::CardFiles& files, int f, std::int32_t r) {
  const storage::ReadResult read = files.read_record(f, r);
  if (read.ok()) return true;
  // A number without a record (a VLR place never filled) is an empty record.
  if (read.status.kind() == storage::Failure::kNoRecord) {
    files.record_buffer()[0] = storage::kTextEnd;
    return true;
  }
  files::show_failure(con, read.status);
  return false;
}

bool store_copy(console::Console& con, storage::CardFiles& files, int f, std::int32_t n) {
  const files::StoreResult stored = files::store_record(files, f, n);
  for (const storage::Status* step : {&stored.written, &stored.indexed, &stored.synced, &stored.counted})
    files::show_failure(con, *step);
  return stored.complete();
}

void clear_record_buffer(storage::CardFiles& files, int f) {
  const auto buffer = files.record_buffer();
  const std::size_t size = std::clamp<std::size_t>(static_cast<std::size_t>(std::max(files.slot(f).record_size, 1)), 1,
                                                   buffer.size());
  std::fill_n(buffer.begin(), size, storage::kTextEnd);
}

bool store_empty(console::Console& con, storage::CardFiles& files, int f, std::int32_t n) {
  clear_record_buffer(files, f);
  return store_copy(con, files, f, n);
}

bool ForeignSource::read_next(console::Console& con) {
  if (ended_) return false;
  const storage::FileSlot& slot = files_.slot(f_);
  // The first record is read from the file's start; each later one where
  // the one before ended.
  const std::int32_t from = next_ == 0 ? (slot.indexed() ? 1 : slot.data_start) : -1;
  ++next_;
  const storage::ReadResult read = files_.read_record(f_, from);
  if (!read.ok()) {
    ended_ = true;
    // A read past an index's last record is the end, not a failure.
    if (read.status.kind() != storage::Failure::kNoRecord) files::show_failure(con, read.status);
    return false;
  }
  if (!read.end_of_file) return true;
  ended_ = true;
  return !storage::nothing_but_line_ends(files_.record_buffer());
}

}  // namespace fylo::transfer
