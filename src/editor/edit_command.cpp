// The Edit command and its way from record to record.
#include "editor/edit_command.h"

#include <algorithm>

#include "console/messages.h"
#include "editor/edit_record.h"
#include "editor/record_prompts.h"
#include "editor/save_record.h"
#include "files/show_failure.h"
#include "storage/record_text.h"

namespace fylo::editor {

void make_blank_record(storage::CardFiles& files, int f) {
  const int n = std::clamp(files.slot(f).number_of_fields, 0, storage::kMaxFields);
  if (n == 0) return;
  auto record = files.record_buffer();
  std::fill_n(record.begin(), n, storage::kFieldSeparator);
  record[static_cast<std::size_t>(n)] = storage::kHardLineEnd;
  record[static_cast<std::size_t>(n) + 1] = storage::kTextEnd;
}

namespace {

enum class Loaded { kRecord, kNew, kUnreadable };

// Puts record r of f in the record buffer. A record that cannot be read is
// never edited as an empty one, which a save would write over it: the user
// is told and nothing is loaded.
Loaded load_record(console::Console& con, storage::CardFiles& files, int f, std::int32_t r) {
  auto record = files.record_buffer();
  if (r > refresh_record_count(con, files, f)) {
    std::fill(record.begin(), record.end(), std::uint8_t{0});
    make_blank_record(files, f);
    return Loaded::kNew;
  }
  const storage::ReadResult read = files.read_record(f, r);
  if (!read.ok() && read.status.kind() != storage::Failure::kNoRecord) {
    files::show_failure(con, read.status);
    return Loaded::kUnreadable;
  }
  // A place the index has no record for is edited as an empty record.
  if (!read.ok()) record[0] = storage::kTextEnd;
  if (record[0] == storage::kTextEnd) make_blank_record(files, f);
  return Loaded::kRecord;
}

bool saves(char result) {
  return result == outcome::kEnd || result == outcome::kNext || result == outcome::kPrevious;
}

// True when the gathered record holds nothing but line ends and field
// separators (after its margin prefix): nothing was typed into it.
bool holds_no_text(std::span<const std::uint8_t> record) {
  for (std::size_t p = storage::text_start(record); p < record.size() && record[p] != storage::kTextEnd; ++p) {
    const std::uint8_t b = record[p];
    if (b != storage::kSoftLineEnd && b != storage::kHardLineEnd && b != storage::kFieldSeparator)
      return false;
  }
  return true;
}

}  // namespace

void edit_records(EditorContext& context, storage::CardFiles& files, int f) {
  console::Console& con = context.con;
  console::clear_work_area(con);
  context.current_record = 0;
  for (;;) {
    std::int32_t r = prompt_record_number(con, files, f, record_prompt::kEdit, context.current_record);
    if (r < 1) return;
    Loaded loaded = load_record(con, files, f, r);
    bool is_new = loaded == Loaded::kNew;
    while (loaded != Loaded::kUnreadable) {
      context.current_record = r;
      console::clear_message_area(con);
      const char result = edit_record(context, files, f);
      if (!saves(result)) break;
      // Stepping on from a new record that was never typed in appends
      // nothing: Next shows the new record again, Previous the one before.
      if (is_new && result != outcome::kEnd && holds_no_text(files.record_buffer())) {
        if (result == outcome::kPrevious && r > 1) --r;
        loaded = load_record(con, files, f, r);
        is_new = loaded == Loaded::kNew;
        continue;
      }
      // A new record goes right after the last, whatever number was typed.
      if (is_new) r = refresh_record_count(con, files, f) + 1;
      context.current_record = r;
      const SaveResult saved = save_record(con, files, f, r);
      if (saved != SaveResult::kSaved) {
        // The gathered text is still in the record buffer: the editor shows
        // it again, so that nothing typed is lost while the user tries once
        // more or aborts.
        if (saved == SaveResult::kIncomplete) is_new = false;
        continue;
      }
      if (result == outcome::kEnd) break;
      if (result == outcome::kNext)
        ++r;
      else if (r > 1)
        --r;
      loaded = load_record(con, files, f, r);
      is_new = loaded == Loaded::kNew;
    }
  }
}

}  // namespace fylo::editor
