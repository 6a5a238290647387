// The Records command: which files, then which operation.
#include "transfer/records_command.h"

#include <array>
#include <string>

#include "console/menu_bar.h"
#include "console/messages.h"
#include "files/file_selection.h"
#include "files/open_file_list.h"
#include "transfer/between_files.h"
#include "transfer/transfer_screen.h"
#include "transfer/within_file.h"

namespace fylo::transfer {
namespace {

using namespace fylo::console;

constexpr std::array<std::string_view, 3> kDescriptions{
    "Copy a group of records (source records are not changed)",
    "Move a group a records (erase contents of source records)",
    "Erase information in a group of records",
};
constexpr MenuTable kWithinMenu{"Copy  Move  Erase ", kDescriptions};
// Between two files Erase is not offered.
constexpr MenuTable kBetweenMenu{"Copy  Move ", std::span(kDescriptions).first(2)};

constexpr int kSourceNameColumn = 20;
// The menu starts this many places after the text before it.
constexpr int kMenuGap = 4;

int cursor_column(Console& con) {
  int row = 0, column = 0;
  con.get_cursor(row, column);
  return column;
}

// Row 23 cleared and "before NAME after" at its start; returns the column
// after it.
int head_line(Console& con, storage::CardFiles& files, std::string_view before, int f, std::string_view after) {
  clear_to_end_of_line(con, kMessageRow, 0);
  con.set_cursor(kMessageRow, 0);
  con.print(before);
  files::print_file_name(con, files, f);
  con.print(after);
  return cursor_column(con);
}



// The within-file menu until Esc; a foreign file or a VLR file without
// index is refused instead.
void within_file(Console& con, storage::CardFiles& files, int f) {
  if (files.slot(f).is_foreign()) {
    refuse(con, kNotWithinForeign);
    return;
  }
  if (!numbered_records(con, files.slot(f))) return;
  for (;;) {
    const int column = head_line(con, files, "Within file ", f, "  ");
    const int choice = menu_bar(con, kWithinMenu, 0, kMessageRow, column + kMenuGap);
    if (choice == key::kEsc) return;
    if (choice == kErase)
      erase_records(con, files, f);
    else
      copy_within_file(con, files, choice, f);
  }
}

void between_files(Console& con, storage::CardFiles& files, const editor::CommandHooks& hooks, int s, int t) {
  for (;;) {
    head_line(con, files, "From ", s, "  to ");
    files::print_file_name(con, files, t);
    con.print(" ");
    const int choice = menu_bar(con, kBetweenMenu, 0, kMessageRow, cursor_column(con) + kMenuGap);
    if (choice == key::kEsc) return;
    if (choice == kMove && files.slot(s).is_foreign()) {
      refuse(con, kOnlyCopyFromForeign);
      continue;
    }
    copy_between_files(con, files, hooks, choice, s, t);
    return;
  }
}

// Asks for a file number on row 24 after text; 27 for Esc.
int ask_file_number(Console& con, storage::CardFiles& files, std::string_view text) {
  files::show_open_files(con, files);
  con.set_cursor(kPromptRow, 0);
  con.print(text);
  return files::pick_open_file(con, files, false);
}

}  // namespace

void transfer_records(Console& con, storage::CardFiles& files, const editor::CommandHooks& hooks) {
  const int only = files::only_open_file(files);
  if (only == 0) {
    report_no_file_open(con);
    return;
  }
  if (only > 0) {
    within_file(con, files, only);
    clear_message_area(con);
    return;
  }
  for (;;) {
    show_message(con, "Move/Copy/Erase ");
    const int s = ask_file_number(con, files, "Enter number of source file: ");
    if (s == files::kEscape) break;
    con.set_cursor(kMessageRow, kSourceNameColumn);
    con.print("Source file: ");
    files::print_file_name(con, files, s);
    con.print("        ");
    const int t = ask_file_number(con, files, "Enter number of destination file: ");
    if (t == files::kEscape) continue;
    if (s == t)
      within_file(con, files, s);
    else
      between_files(con, files, hooks, s, t);
  }
  clear_message_area(con);
}

}  // namespace fylo::transfer
