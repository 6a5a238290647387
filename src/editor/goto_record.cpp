// Goto.
#include "editor/goto_record.h"

#include "editor/found_record.h"
#include "editor/record_prompts.h"

namespace fylo::editor {

std::int32_t goto_record(EditorContext& context, storage::CardFiles& files, int f, char display,
                         FoundList& list) {
  std::int32_t shown = context.current_record;
  const std::int32_t r = prompt_record_number(files, f, record_prompt::kGoto, shown);
  if (r < 1) return -1;
  if (context.current_record >= 0) context.current_record = r;
  files.read_record(f, r);
  show_found_record(files, f, files.record_buffer(), r, display, list, context.lines);
  return r;
}

}  // namespace fylo::editor
