// Refusing files the editor cannot write back.
#include "editor/check_editable.h"

#include "console/messages.h"
#include "console/prompts.h"

namespace fylo::editor {

int check_editable(console::Console& con, const storage::FileSlot& slot, int file_number) {
  std::string_view refusal;
  if (slot.file_type == storage::file_type::kFixed) return file_number;
  if (slot.file_type == storage::file_type::kVlr) {
    // Without an index a VLR record cannot be found again to be rewritten.
    if (slot.indexed()) return file_number;
    refusal = "You must reindex this file before editing!";
  } else {
    refusal = "You cannot edit a non-Fylo file!";
  }
  console::show_message(con, refusal);
  con.set_cursor(console::kPromptRow, 0);
  console::wait_for_enter(con);
  console::clear_message_area(con);
  return -1;
}

}  // namespace fylo::editor
