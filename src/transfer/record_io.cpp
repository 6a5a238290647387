// Reading and storing records for copy, move and erase.
#include "transfer/record_io.h"

#include <algorithm>

#include "console/messages.h"
#include "console/prompts.h"
#include "editor/save_record.h"
#include "storage/record_text.h"

namespace fylo::transfer {
namespace {

constexpr std::string_view kRecordUnreadable = "ERROR reading record!  ";

void report(console::Console& con, std::string_view text) {
  console::show_message(con, text);
  console::wait_for_enter(con);
  console::clear_message_area(con);
}

}  // namespace

bool read_source_record(console::Console& con, storage::CardFiles& files, int f, std::int32_t r) {
  if (files.read_record(f, r) >= 0) return true;
  report(con, kRecordUnreadable);
  return false;
}

bool store_copy(console::Console&, storage::CardFiles& files, int f, std::int32_t n) {
  return editor::save_record(files, f, n) == editor::SaveResult::kSaved;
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
  files_.end_of_file_flag = 'N';
  if (files_.read_record(f_, from) < 0) {
    ended_ = true;
    // A read past an index's last record is the end, not a failure.
    if (files_.end_of_file_flag != 'Y') report(con, kRecordUnreadable);
    return false;
  }
  if (files_.end_of_file_flag != 'Y') return true;
  ended_ = true;
  return !storage::nothing_but_line_ends(files_.record_buffer());
}

}  // namespace fylo::transfer
