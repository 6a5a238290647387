// The options screen: the values on rows 2-12, a menu to change each one.
#include "search/search_options.h"

#include <array>
#include <string_view>

#include "console/menu_bar.h"
#include "console/messages.h"
#include "console/prompts.h"
#include "files/file_selection.h"
#include "files/open_file_list.h"
#include "search/output_file.h"

namespace fylo::search {
namespace {

using console::Console;
using console::MenuTable;
namespace key = console::key;

constexpr int kValueColumn = 16;
constexpr int kValueLastColumn = 70;
constexpr int kFirstRow = 2;
constexpr std::string_view kCannotTakeRecords = "File has no index: it cannot be the output file!  ";
constexpr int kFileNumberColumn = 6;  // after "File: "

// One description for each word of the menu below, in the same order; a word added or moved there
// needs the same change here.
constexpr std::array<std::string_view, 6> kOptionsDescriptions{
    "Page  Topline ",
    "Output file",
    "Output search results to screen, printer, file ",
    "Display count of records found during search",
    "Manual  Auto",
    "Quit options and return to search",
};
constexpr MenuTable kOptionsMenu{"Display  File  Output  Count  Mode  Quit ", kOptionsDescriptions};

constexpr std::array<std::string_view, 2> kDisplayDescriptions{"Display full page of text", "Display top line of text"};
constexpr MenuTable kDisplayMenu{"Page  Topline ", kDisplayDescriptions};

constexpr std::array<std::string_view, 4> kOutputDescriptions{
    "Output: screen only", "Output: Screen and Printer", "Output: screen and output file",
    "Output: screen, printer and output file"};
constexpr MenuTable kOutputMenu{"Screen  Printer  File  All ", kOutputDescriptions};

constexpr std::array<std::string_view, 2> kCountDescriptions{"Display count of records found ",
                                                              "Do not display count of records found "};
constexpr MenuTable kCountMenu{"Yes  No ", kCountDescriptions};

constexpr std::array<std::string_view, 2> kModeDescriptions{"Manually control search ", "Automatic search"};
constexpr MenuTable kModeMenu{"Manual  Auto ", kModeDescriptions};

// A letter that matches none of the cases is shown as "Screen", so this gives a text for whatever
// value the option holds.
std::string_view output_text(char output) {
  switch (output) {
    case output_to::kPrinter: return "Screen and Printer";
    case output_to::kFile: return "Screen and Output File";
    case output_to::kAll: return "Screen, Printer and Output file";
    default: return "Screen";
  }
}

// Repaints all the values from the options as they now are. Clearing starts at kFirstRow, so the
// rows above it are left alone.
void draw_options(console::Console& con, storage::CardFiles& files, const SearchOptions& options) {
  const std::uint8_t attr = con.colors.attr_normal;
  console::clear_region(con, kFirstRow, 0, console::kWorkAreaLastRow, console::kColumns - 1);
  console::write_text(con, 2, 0, attr, kValueLastColumn, "CURRENT SEARCH OPTIONS");
  auto value = [&](int row, std::string_view label, std::string_view text) {
    console::write_text(con, row, 0, attr, kValueColumn - 1, label);
    console::write_text(con, row, kValueColumn, attr, kValueLastColumn, text);
  };
  value(4, "DISPLAY:", options.display == display::kPage ? "Page of text" : "Top line of text");
  // Asks output_file_of instead of reading the stored number, so a chosen file that has since been
  // closed shows as blank and its slot's name is not used.
  const int out = output_file_of(files, options);
  value(6, "OUTPUT FILE:", out > 0 ? files.slot(out).name() : std::string_view(" "));
  value(8, "OUTPUT TO:", output_text(options.output));
  // Only 'Y' counts as yes; in the same way, every mode but kManual is shown as automatic below.
  value(10, "COUNT:",
        options.count == 'Y' ? "Display count of records found " : "Do not display count of records found ");
  console::write_text(con, 12, 0, attr, kValueLastColumn,
                      options.mode == search_mode::kManual ? "SEARCH MODE:    Manual" : "SEARCH MODE:    Automatic");
}

// A menu whose answer is stored as the letter chosen; Esc keeps the value.
void choose(Console& con, const MenuTable& menu, char& value) {
  // The menu answers with the capital initial of the word chosen, and that letter itself becomes
  // the option's value: "Yes" in the Count menu stores the 'Y' that draw_options tests. Renaming a
  // menu word can therefore change what is stored.
  const int k = console::menu_bar(con, menu, 0, console::kMessageRow, 0);
  if (k != key::kEsc) value = static_cast<char>(k);
}

// Ends in one of three ways: a file that can take records is stored by its number, Esc stores 0
// for no file, and a file that cannot take records is refused with the earlier choice kept.
void choose_output_file(console::Console& con, storage::CardFiles& files, SearchOptions& options) {
  console::clear_screen(con);
  files::show_open_files(con, files);
  console::show_message(con, "File:");
  con.set_cursor(console::kPromptRow, 0);
  con.print("Enter number of output file;  press <Esc> for no file");
  // Printing the prompt moved the cursor to another row; it goes back to just after "File:" (five
  // characters and a blank, so column 6) before the number is asked for.
  con.set_cursor(console::kMessageRow, kFileNumberColumn);
  const int k = files::pick_open_file(con, files, true);
  // Esc and numbers below 1 are ruled out before the slot is looked up, so the lookup is made only
  // with a positive number that is not the Esc code.
  if (k != key::kEsc && k > 0 && !can_take_records(files.slot(k))) {
    // Every record found would be refused with a wait for Enter.
    console::show_message(con, kCannotTakeRecords);
    console::wait_for_enter(con);
  } else {
    options.output_file = k == key::kEsc ? 0 : k;
  }
  // The file list took the whole screen, while draw_options clears only from kFirstRow down;
  // without this, text would be left in the rows above.
  console::clear_screen(con);
}

}  // namespace

// Gives the number of the output file if it is usable now, or 0 for none. The range is tested
// before the slot is touched, which also turns the stored 0 of "no file" away. The option itself
// is not changed when its file is closed, so the number counts again once that slot is open.
int output_file_of(storage::CardFiles& files, const SearchOptions& options) {
  const int f = options.output_file;
  if (f < storage::kFirstUserFile || f > storage::kLastUserFile) return 0;
  return files.slot(f).is_open() ? f : 0;
}

// Each choice is written straight into the caller's options and shown by the redraw at the top of
// the next round. Esc inside a submenu keeps that one value; Esc here leaves the screen but undoes
// nothing.
void search_options(console::Console& con, storage::CardFiles& files, SearchOptions& options) {
  for (;;) {
    draw_options(con, files, options);
    switch (console::menu_bar(con, kOptionsMenu, 0, console::kMessageRow, 0)) {
      case 'D':
        choose(con, kDisplayMenu, options.display);
        break;
      case 'F':
        choose_output_file(con, files, options);
        break;
      case 'O':
        choose(con, kOutputMenu, options.output);
        break;
      case 'C':
        choose(con, kCountMenu, options.count);
        break;
      case 'M':
        choose(con, kModeMenu, options.mode);
        break;
      default:  // Quit or Esc
        // Removes the values but not the rows above kFirstRow, which stay as the menu left them
        // for the caller.
        console::clear_region(con, kFirstRow, 0, console::kWorkAreaLastRow, console::kColumns - 1);
        return;
    }
  }
}

}  // namespace fylo::search
