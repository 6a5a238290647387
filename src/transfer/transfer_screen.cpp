// Progress lines and refusals of the transfer commands.
#include "transfer/transfer_screen.h"

#include "console/messages.h"
#include "console/prompts.h"
#include "editor/record_prompts.h"
#include "files/open_file_list.h"

namespace fylo::transfer {

// Writes the transfer commands' refusals, range questions and progress on the message and prompt
// rows. A refusal holds the screen until Enter and then clears both rows, so callers simply return
// or ask again after it.
void refuse(console::Console& con, std::string_view text) {
  console::clear_message_area(con);
  console::write_text(con, console::kMessageRow, 0, con.colors.attr_normal, console::kColumns - 1, text);
  con.beep();
  console::wait_for_enter_at(con, console::kPromptRow, 0, con.colors.attr_reverse);
  console::clear_message_area(con);
}

bool numbered_records(console::Console& con, const storage::FileSlot& slot) {
  if (slot.file_type != storage::file_type::kVlr || slot.indexed()) return true;
  refuse(con, kReindexFirst);
  return false;
}

int ask_source_range(console::Console& con, storage::CardFiles& files, int f, std::string_view before,
                     std::string_view after, RecordRange& range) {
  // The count comes first because ask_record_range reads at the cursor, which must be left just
  // after the question.
  editor::show_record_count(con, files, console::kPromptRow, 0, f);
  con.set_cursor(console::kMessageRow, 0);
  con.print(before);
  files::print_file_name(con, files, f);
  con.print(after);
  return ask_record_range(con, files, range_kind::kSource, f, range);
}

void show_progress(console::Console& con, int mode, std::int32_t r, std::int32_t d) {
  con.set_cursor(console::kPromptRow, 0);
  con.print(mode == kMove ? "Moving " : mode == kErase ? "Erasing " : "Copying ");
  con.print("record ");
  con.print_number(r, 0);
  if (d < 1) {
    con.print(mode == kErase ? "  " : " ");
    return;
  }
  con.print("  to record ");
  con.print_number(d, 0);
  // The row is not cleared between records, so the closing blank covers the digit left over when a
  // number gets shorter, as from 10 to 9.
  con.print(" ");
}

}  // namespace fylo::transfer
