// Reading and storing records for copy, move and erase.
#include "transfer/record_io.h"

#include <algorithm>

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

namespace {

// Fills the record buffer with zero bytes over f's record size.
void clear_record_buffer(storage::CardFiles& files, int f) {
  const auto buffer = files.record_buffer();
  const std::size_t size = std::clamp<std::size_t>(static_cast<std::size_t>(std::max(files.slot(f).record_size, 1)), 1,
                                                   buffer.size());
  std::fill_n(buffer.begin(), size, storage::kTextEnd);
}

}  // namespace

bool DeferredStores::store_copy(std::int32_t n) {
  files::StoreResult stored = files::store_record(files_, f_, n, files::Commit::kLater);
  // Counted at once: the next record's number may depend on the count.
  if (stored.stored()) stored.counted = files_.recount_records(f_);
  if (stored.stored()) ++pending_;
  if (stored.stored() && stored.indexed.ok()) {
    files::show_failure(con_, stored.counted);
    return true;
  }
  failed_ = std::move(stored);
  return false;
}

bool DeferredStores::store_empty(std::int32_t n) {
  clear_record_buffer(files_, f_);
  return store_copy(n);
}

bool DeferredStores::commit() {
  const storage::Status committed = pending_ == 0 ? storage::Status{} : files::commit_files(files_, f_);
  pending_ = 0;
  files::show_failure(con_, committed);
  return committed.kind() != storage::Failure::kSync;  // a count from the source is only told
}

void DeferredStores::show_store_failure() {
  if (!failed_) return;
  for (const storage::Status* step : {&failed_->written, &failed_->indexed, &failed_->counted})
    files::show_failure(con_, *step);
  failed_.reset();
}

bool BatchedCopy::copy(std::int32_t d, std::int32_t r) {
  if (!destination_.store_copy(d)) return false;
  if (r != kNoSource) emptied_.push_back(r);
  return destination_.pending() < kBatchRecords || finish();
}

bool BatchedCopy::finish() {
  std::vector<std::int32_t> sources;
  sources.swap(emptied_);
  bool finished = destination_.commit();
  if (finished) {
    bool emptied = true;
    for (const std::int32_t r : sources)
      if (emptied = source_.store_empty(r); !emptied) break;
    finished = source_.commit() && emptied;
  }
  // The failures are shown once the batch is as it stays.
  destination_.show_store_failure();
  source_.show_store_failure();
  return finished;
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
