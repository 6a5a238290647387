// The help screens. The editor's first page is built from its five pairs of
// function keys, each shown with its CTRL, ALT and SHF combinations.
#include "editor/help_screens.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

#include "console/messages.h"
#include "console/prompts.h"

namespace fylo::editor {
namespace {

using console::Console;

struct HelpRow {
  int row;
  std::string_view text;
};

constexpr std::array<HelpRow, 11> kSearchHelp{{
    {0, "Type search key(s) and press enter to begin search."},
    {2, "Use the ampersand (&) to logically and two or more keys."},
    {3, "Use the vertical bar (|) to logically OR two or more keys."},
    {5, "Type a key on the Global line to search all fields of a record."},
    {6, "Type a key on a field line to specify that the key must be in that field"},
    {8, "For example: "},
    {10, "   Field      Search Key"},
    {11, "   Global"},
    {12, "   Name       john&smith"},
    {13, "   Address    philadelphia|baltimore"},
    {15, "All John Smiths who live in Philadelphia or Baltimore will be found."},
}};
constexpr int kSearchHelpRows = 20;

constexpr int kHelpColumn = 8;
constexpr int kEditorHelpRows = 24;
constexpr int kRightLabel = 48;

struct Label {
  int row;
  int position;
  std::string_view text;
};
constexpr std::array<Label, 10> kKeyLabels{{
    {0, 0, "Character count"},
    {3, 0, "Help"},
    {5, kRightLabel, "Copy/Move/Erase"},
    {6, kRightLabel, "Block"},
    {13, kRightLabel, "Bold"},
    {17, 0, "Print Record"},
    {17, kRightLabel, "Margins"},
    {18, kRightLabel, "Underline"},
    {23, 0, "Next field"},
    {23, kRightLabel, "Save Record"},
}};

constexpr std::array<std::array<std::string_view, 2>, 7> kMoreKeys{{
    {"Home", "Go to start of line"},
    {"End", "Go to end of line"},
    {"PgUp", "Go to top of page"},
    {"PgDn", "Go to bottom of page"},
    {"<Ctrl> PgUp", "Save record and go to previous record"},
    {"<Ctrl> PgDn", "Save record and go to next record"},
    {"<Ctrl-Enter>", "Next field"},
}};
constexpr int kMeaningPosition = 15;

constexpr std::string_view kFirstPagePrompt = "Press <F1> for more commands or <Esc> to continue.";
constexpr std::string_view kSecondPagePrompt = "Press <Esc> to continue.";

using Page = std::array<std::string, kEditorHelpRows>;

void put(Page& page, int row, int position, std::string_view text) {
  std::string& line = page[static_cast<std::size_t>(row)];
  if (line.size() < position + text.size()) line.resize(position + text.size(), ' ');
  line.replace(static_cast<std::size_t>(position), text.size(), text);
}

Page first_page() {
  Page page;
  for (int pair = 0; pair < 5; ++pair) {
    const int base = 5 * pair;
    const std::string a = "F" + std::to_string(2 * pair + 1);
    const std::string b = "F" + std::to_string(2 * pair + 2);
    put(page, base, 21, "CTRL " + a);
    put(page, base, 34, b);
    put(page, base, 38, "CTRL ");
    put(page, base + 1, 22, "ALT " + a);
    put(page, base + 1, 34, b);
    put(page, base + 1, 38, "ALT");
    put(page, base + 2, 22, "SHF " + a);
    put(page, base + 2, 34, b);
    put(page, base + 2, 38, "SHF");
    put(page, base + 3, 26, a);
    put(page, base + 3, 34, b);
  }
  for (const Label& label : kKeyLabels)
    put(page, label.row, label.position, label.text);
  return page;
}

void show_page(Console& con, const Page& page, std::string_view prompt) {
  console::clear_screen(con);
  for (int r = 0; r < kEditorHelpRows; ++r)
    console::write_text(con, r, kHelpColumn, con.colors.attr_normal, 0, page[r]);
  console::write_text(con, console::kPromptRow, 0, con.colors.attr_reverse, console::kColumns - 1,
                      prompt);
  con.hide_cursor();
}

// Reads keys until Esc, or until F1 when f1_ends; true for F1.
bool wait_for_esc_or_f1(Console& con, bool f1_ends) {
  for (;;) {
    const int key = con.get_key();
    if (key == console::key::kEsc) return false;
    // The scan code of an extended key is read with it, never taken as a key.
    if (key == 0 && con.get_key() == console::key::kF1 && f1_ends) return true;
  }
}

}  // namespace

void show_search_help(Console& con) {
  console::clear_screen(con);
  for (int r = 0; r < kSearchHelpRows; ++r) {
    std::string_view text = " ";
    for (const HelpRow& row : kSearchHelp)
      if (row.row == r) text = row.text;
    console::write_text(con, r, 0, con.colors.attr_normal, 0, text);
  }
  console::wait_for_any_key_at(con, console::kPromptRow, 0, con.colors.attr_text_reverse);
  console::clear_screen(con);
}

void show_editor_help(Console& con) {
  int row = 0, column = 0;
  con.get_cursor(row, column);
  console::WorkAreaCopy saved;
  console::save_work_area(con, saved);

  show_page(con, first_page(), kFirstPagePrompt);
  if (wait_for_esc_or_f1(con, true)) {
    Page more;
    for (std::size_t i = 0; i < kMoreKeys.size(); ++i) {
      put(more, static_cast<int>(i), 0, kMoreKeys[i][0]);
      put(more, static_cast<int>(i), kMeaningPosition, kMoreKeys[i][1]);
    }
    show_page(con, more, kSecondPagePrompt);
    wait_for_esc_or_f1(con, false);
  }

  console::clear_screen(con);
  console::restore_work_area(con, saved);
  con.set_cursor(row, column);
}

}  // namespace fylo::editor
