// Asking for the record to go to.
#include "search/goto_prompt.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "console/input_field.h"
#include "console/messages.h"
#include "console/prompts.h"
#include "storage/open_file_list.h"

namespace fylo::search {
namespace {

using console::Console;

constexpr int kNumberLastIndex = 10;
constexpr std::string_view kNumberDescriptor = "OM N456789";

// Recounts before printing, so the number shown is fresh. It overwrites the whole prompt row,
// including an earlier error message, and leaves the cursor there, so the caller must move it back
// before input.
void show_record_count(storage::CardFiles& files, int f) {
  Console& con = files.console();
  files.recount_records(f);
  console::write_text(con, console::kPromptRow, 0, con.colors.attr_reverse, console::kColumns - 1, "");
  con.set_cursor(console::kPromptRow, 0);
  con.print("Records in file ");
  storage::print_file_name(files, f);
  con.print_f(":  %ld", static_cast<long>(files.slot(f).record_count));
}

}  // namespace

std::int32_t ask_goto_record(storage::CardFiles& files, int f, std::int32_t current) {
  Console& con = files.console();
  const std::int32_t upper = files.record_count(f);
  // A negative read position becomes 0. That default is shown but not accepted: Enter on it asks
  // again.
  long value = current >= 0 ? current : static_cast<long>(std::max<std::int64_t>(files.slot(f).source.tell(), 0));
  console::clear_message_area(con);
  con.set_cursor(console::kMessageRow, 0);
  con.print("Goto Record: ");
  int row = 0;
  int column = 0;
  // The field starts where the prompt text ended; the position is kept because every round moves
  // the cursor away.
  con.get_cursor(row, column);
  for (;;) {
    std::array<char, kNumberLastIndex + 2> buffer{};
    std::snprintf(buffer.data(), buffer.size(), "%ld", value);
    console::write_text(con, row, column, con.colors.attr_normal, column + kNumberLastIndex - 1, buffer.data());
    show_record_count(files, f);
    con.set_cursor(row, column);
    if (console::input_field(con, kNumberLastIndex, kNumberDescriptor, buffer) == console::key::kEsc) return -1;
    long typed = 0;
    // Both failures ask again, and the second parse tells them apart: a number below 1, such as 0,
    // becomes the new default, while text that is no number brings back the previous one.
    if (std::sscanf(buffer.data(), "%ld", &typed) != 1 || typed < 1) {
      if (std::sscanf(buffer.data(), "%ld", &typed) == 1) value = typed;
      continue;
    }
    // With 50 records, 51 is refused but stays in the field for correction. The wait is needed
    // because the next round overwrites the message row.
    if (typed > upper) {
      console::write_text(con, console::kPromptRow, 0, con.colors.attr_reverse, console::kColumns - 1, "");
      con.set_cursor(console::kPromptRow, 0);
      con.beep();
      con.print("Record beyond end of file!  ");
      console::wait_for_enter(con);
      value = typed;
      continue;
    }
    return static_cast<std::int32_t>(typed);
  }
}

}  // namespace fylo::search
