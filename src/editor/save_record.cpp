// Saving an edited record.
#include "editor/save_record.h"

#include "console/messages.h"
#include "console/prompts.h"
#include "editor/editor_messages.h"
#include "editor/record_prompts.h"
#include "index/signature.h"

namespace fylo::editor {
namespace {

void report(console::Console& con, std::string_view text) {
  console::show_message(con, text);
  console::wait_for_enter(con);
  console::clear_message_area(con);
}

}  // namespace

SaveResult save_record(storage::CardFiles& files, int f, std::int32_t r) {
  console::Console& con = files.console();
  storage::FileSlot& slot = files.slot(f);
  // The storage layer has told the user why a write failed.
  if (files.write_record(f, r) < 0) return SaveResult::kNotWritten;
  SaveResult result = SaveResult::kSaved;
  if (!slot.is_foreign() && index::write_signature(files, f, r) < 0) {
    report(con, message::kIndexNotUpdated);
    result = SaveResult::kIncomplete;
  }
  const bool source_synced = slot.source.sync() == 0;
  const bool index_synced = !slot.index.is_open() || slot.index.sync() == 0;
  if (!source_synced || !index_synced) {
    report(con, message::kNotOnDisk);
    result = SaveResult::kIncomplete;
  }
  refresh_record_count(files, f);
  return result;
}

}  // namespace fylo::editor
