// The record number prompts.
#include "editor/record_prompts.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <string_view>

#include "console/input_field.h"
#include "console/messages.h"
#include "console/prompts.h"
#include "files/open_file_list.h"
#include "files/show_failure.h"

namespace fylo::editor {
namespace {

// Asks for a record number and keeps asking until it is in range or the user presses Esc.
// prompt_record_number works out the number to offer and the highest one allowed, prints the
// prompt, and leaves the cursor after it for read_record_number. That loop recounts the file on
// each pass to redraw the count line, but the limit stays as it was passed in.
constexpr std::string_view kBeyondEnd = "Record beyond end of file!  ";
constexpr std::string_view kNumberDescriptor = "OM N456789";
constexpr int kNumberLastIndex = 10;
// All the field's cells, so that no digit of a right-justified entry stays.
constexpr int kNumberCells = kNumberLastIndex + 1;

std::string_view prompt_text(char kind) {
  switch (kind) {
    case record_prompt::kGoto:
      return "Goto Record: ";
    case record_prompt::kForm:
      return "Form Record: ";
    default:
      return "Edit Record: ";
  }
}

}  // namespace

std::int32_t refresh_record_count(console::Console& con, storage::CardFiles& files, int f) {
  // A failed recount is shown but does not stop the caller, who gets the count the slot then
  // holds.
  files::show_failure(con, files.recount_records(f));
  return files.slot(f).record_count;
}

void show_record_count(console::Console& con, storage::CardFiles& files, int row, int column, int f) {
  const std::int32_t n = refresh_record_count(con, files, f);
  console::write_text(con, row, column, con.colors.attr_reverse, console::kColumns - 1, "");
  con.set_cursor(row, column);
  con.print("Records in file ");
  files::print_file_name(con, files, f);
  con.print_f(":  %ld", static_cast<long>(n));
}

std::int32_t prompt_record_number(console::Console& con, storage::CardFiles& files, int f, char kind,
                                  std::int32_t& current_record) {
  const std::int32_t n = refresh_record_count(con, files, f);
  std::int32_t upper = n;
  std::int32_t offered = 1;
  if (kind == record_prompt::kEdit) {
    // Counted in 64 bits: the record after the last of a full file is no
    // negative number.
    upper = static_cast<std::int32_t>(std::min<std::int64_t>(std::int64_t{n} + 1, INT32_MAX));
    // With 10 records, a current record of 0 offers 11, 4 offers 5, and 11 gives 12, which the
    // next line cuts back to 11. The caller's current_record is changed before the user answers,
    // so Esc leaves it advanced.
    const std::int64_t next = current_record == 0 ? std::int64_t{n} + 1 : std::int64_t{current_record} + 1;
    current_record = static_cast<std::int32_t>(std::min<std::int64_t>(next, upper));
    offered = current_record;
  } else if (kind == record_prompt::kGoto) {
    if (current_record >= 0) {
      offered = current_record;
    } else {
      const std::int64_t at = files.slot(f).source.tell();
      offered = static_cast<std::int32_t>(std::clamp<std::int64_t>(at, 0, INT32_MAX));
    }
  }
  console::clear_message_area(con);
  con.set_cursor(console::kMessageRow, 0);
  con.print(prompt_text(kind));
  return read_record_number(con, files, f, offered, upper);
}

std::int32_t read_record_number(console::Console& con, storage::CardFiles& files, int f, std::int32_t default_number,
                                std::int32_t upper_bound) {
  int row = 0, column = 0;
  // The field starts where the prompt ended. The position is kept because the count line and the
  // message below both move the cursor.
  con.get_cursor(row, column);
  long offered = default_number;
  for (;;) {
    std::array<char, kNumberLastIndex + 2> buffer{};
    std::snprintf(buffer.data(), buffer.size(), "%ld", offered);
    con.set_cursor(row, column);
    con.write_char(kNumberCells, ' ');
    con.print(buffer.data());
    show_record_count(con, files, console::kPromptRow, 0, f);
    con.set_cursor(row, column);
    if (console::input_field(con, kNumberLastIndex, kNumberDescriptor, buffer) == console::key::kEsc)
      return -1;
    long typed = 0;
    // An empty or non-numeric entry asks again with the number offered before.
    if (std::sscanf(buffer.data(), "%ld", &typed) != 1) continue;
    // Kept before the range checks, so that a refused number comes back for correction.
    offered = typed;
    if (typed < 1) continue;
    if (typed > upper_bound) {
      console::write_text(con, console::kPromptRow, 0, con.colors.attr_reverse, console::kColumns - 1, "");
      con.set_cursor(console::kPromptRow, 0);
      con.beep();
      con.print(kBeyondEnd);
      console::wait_for_enter(con);
      continue;
    }
    // The cast loses nothing: typed lies between 1 and upper_bound, itself 32 bits wide.
    return static_cast<std::int32_t>(typed);
  }
}

}  // namespace fylo::editor
