// Copy, Move and Erase within a file.
#include "transfer/within_file.h"

#include "console/messages.h"
#include "editor/record_prompts.h"
#include "files/file_selection.h"
#include "files/open_file_list.h"
#include "transfer/record_io.h"
#include "transfer/transfer_screen.h"

namespace fylo::transfer {
namespace {

using namespace fylo::console;

// Copies (and for Move empties) the records of range to destination on.
// Stops at the first failure, which has been shown: a source record is
// emptied only once its copy is committed. The copies of a batch read their
// sources before any of them is emptied, and a source inside the
// destination range is never emptied, as a copy has written or will write it.
void copy_range(Console& con, storage::CardFiles& files, int mode, int f, RecordRange range, std::int32_t start) {
  if (range.size() < 1) return;
  const bool backwards = copy_backwards(range, start);
  const std::int64_t count = range.size();
  const RecordRange destination{start, static_cast<std::int32_t>(start + count - 1)};
  BatchedCopy batch(con, files, f, f);
  for (std::int64_t i = 0; i < count; ++i) {
    const std::int32_t r = static_cast<std::int32_t>(backwards ? range.to - i : range.from + i);
    const std::int32_t d = start + (r - range.from);
    if (!read_source_record(con, files, f, r)) break;
    show_progress(con, mode, r, d);
    const bool emptied = mode == kMove && !destination.contains(r);
    if (!batch.copy(d, emptied ? r : BatchedCopy::kNoSource)) break;
  }
  (void)batch.finish();
}

}  // namespace

bool copy_backwards(RecordRange source, std::int32_t destination) {
  return destination > source.from && destination <= source.to;
}

void erase_records(Console& con, storage::CardFiles& files, int f) {
  show_message(con, "In file ");
  files::print_file_name(con, files, f);
  con.print(" erase records: ");
  RecordRange range;
  if (ask_record_range(con, files, range_kind::kSource, f, range) == files::kEscape) return;
  clear_to_end_of_line(con, kPromptRow, 0);
  DeferredStores stores(con, files, f);
  for (std::int64_t r = range.from; r <= range.to; ++r) {
    show_progress(con, kErase, static_cast<std::int32_t>(r), 0);
    if (!stores.store_empty(static_cast<std::int32_t>(r))) break;
    if (stores.pending() == kBatchRecords && !stores.commit()) break;
  }
  (void)stores.finish();
  editor::refresh_record_count(con, files, f);
}

void copy_within_file(Console& con, storage::CardFiles& files, int mode, int f) {
  for (;;) {
    clear_message_area(con);
    editor::refresh_record_count(con, files, f);
    files::show_open_files(con, files);
    clear_message_area(con);
    RecordRange range;
    if (ask_source_range(con, files, f, "Within file ", mode == kMove ? " move records: " : " Copy records: ",
                         range) == files::kEscape)
      break;
    con.print(" To ");
    RecordRange destination;
    if (ask_record_range(con, files, range_kind::kDestination, f, destination) == files::kEscape) continue;
    show_wait(con, 1);
    clear_to_end_of_line(con, kPromptRow, 0);
    copy_range(con, files, mode, f, range, destination.from);
    show_wait(con, 0);
  }
  show_wait(con, 0);
  editor::refresh_record_count(con, files, f);
}

}  // namespace fylo::transfer
