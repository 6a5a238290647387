// Where each storage text is shown: most on the message row; the header
// writes and the build steps on the prompt row; the wrong index header as a
// notice above the prompt.
#include "files/show_failure.h"

#include "console/messages.h"
#include "console/prompts.h"
#include "files/files_messages.h"
#include "storage/storage_messages.h"

namespace fylo::files {

using namespace fylo::console;

namespace {

bool shown_on_prompt_row(std::string_view text) {
  return text == storage::message::kSourceHeaderNotStored || text == storage::message::kIndexHeaderNotStored ||
         text == message::kCreationFailed || text == message::kIndexNotBuilt;
}

}  // namespace

void show_failure(Console& con, const storage::Status& status) {
  const std::string_view text = status.message();
  if (status.ok() || text.empty()) return;
  if (shown_on_prompt_row(text)) {
    clear_to_end_of_line(con, kPromptRow, 0);
    con.set_cursor(kPromptRow, 0);
    con.print(text);
    wait_for_enter(con);
  } else if (text == storage::message::kIndexHeaderIncorrect) {
    clear_message_area(con);
    con.set_cursor(kMessageRow, 0);
    con.print(text);
    con.set_cursor(kPromptRow, 0);
    wait_for_enter(con);
  } else if (text == message::kFilePresent) {
    write_text(con, kMessageRow, 0, con.colors.attr_normal, kColumns - 1, text);
    wait_for_enter_at(con, kPromptRow, 0, con.colors.attr_reverse);
  } else {
    show_message(con, text);
    wait_for_enter(con);
  }
  clear_message_area(con);
}

}  // namespace fylo::files
