// Saving an edited record, with each failed step shown.
#include "editor/save_record.h"

#include "files/card_file.h"
#include "files/show_failure.h"

namespace fylo::editor {

SaveResult save_record(console::Console& con, storage::CardFiles& files, int f, std::int32_t r) {
  const files::StoreResult stored = files::store_record(files, f, r);
  files::show_failure(con, stored.written);
  files::show_failure(con, stored.indexed);  // also when not written: the index may not be as it was
  if (!stored.stored()) return SaveResult::kNotWritten;
  files::show_failure(con, stored.synced);
  files::show_failure(con, stored.counted);
  return stored.indexed.ok() && stored.synced.ok() ? SaveResult::kSaved : SaveResult::kIncomplete;
}

}  // namespace fylo::editor
