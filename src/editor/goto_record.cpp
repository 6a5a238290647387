// Goto.
#include "editor/goto_record.h"

#include "editor/found_record.h"
#include "editor/record_prompts.h"
#include "files/show_failure.h"

namespace fylo::editor {

std::int32_t goto_record(EditorContext& context, storage::CardFiles& files, int f, char display,
                         FoundList& list) {
  std::int32_t shown = context.current_record;
  const std::int32_t r = prompt_record_number(context.con, files, f, record_prompt::kGoto, shown);
  if (r < 1) return -1;
  // A record that cannot be read is not shown as an empty one; a number
  // the index has no record for shows as empty, not as the last one read.
  if (const storage::ReadResult read = files.read_record(f, r); !read.ok()) {
    if (read.status.kind() != storage::Failure::kNoRecord) {
      files::show_failure(context.con, read.status);
      return -1;
    }
    files.record_buffer()[0] = storage::kTextEnd;
  }
  if (context.current_record >= 0) context.current_record = r;
  if (context.hooks != nullptr && context.hooks->format_reference) context.hooks->format_reference(f);
  show_found_record(context.con, files, f, files.record_buffer(), r, display, list, context.lines);
  return r;
}

}  // namespace fylo::editor
