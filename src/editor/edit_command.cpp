// The Edit command and its way from record to record.
#include "editor/edit_command.h"

#include <algorithm>

#include "console/messages.h"
#include "editor/edit_record.h"
#include "editor/record_prompts.h"
#include "editor/save_record.h"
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

// Puts record r of f in the record buffer; true when it is a new record.
bool load_record(storage::CardFiles& files, int f, std::int32_t r) {
  auto record = files.record_buffer();
  if (r > refresh_record_count(files, f)) {
    std::fill(record.begin(), record.end(), std::uint8_t{0});
    make_blank_record(files, f);
    return true;
  }
  files.read_record(f, r);
  if (record[0] == storage::kTextEnd) make_blank_record(files, f);
  return false;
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
    std::int32_t r = prompt_record_number(files, f, record_prompt::kEdit, context.current_record);
    if (r < 1) return;
    bool is_new = load_record(files, f, r);
    for (;;) {
      context.current_record = r;
      console::clear_message_area(con);
      const char result = edit_record(context, files, f);
      if (!saves(result)) break;
      // Stepping on from a new record that was never typed in appends
      // nothing: Next shows the new record again, Previous the one before.
      if (is_new && result != outcome::kEnd && holds_no_text(files.record_buffer())) {
        if (result == outcome::kPrevious && r > 1) --r;
        is_new = load_record(files, f, r);
        continue;
      }
      // A new record goes right after the last, whatever number was typed.
      if (is_new) r = refresh_record_count(files, f) + 1;
      context.current_record = r;
      const SaveResult saved = save_record(files, f, r);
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
      is_new = load_record(files, f, r);
    }
  }
}

}  // namespace fylo::editor
