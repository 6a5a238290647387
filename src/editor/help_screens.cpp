// The help screens. The editor's first page is built from its five pairs of
// function keys, each shown with its CTRL, ALT and SHF combinations.
#include "editor/help_screens.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "console/messages.h"
#include "console/prompts.h"

namespace fylo::editor {
namespace {

using console::Console;

// A row number counts from the top of the screen. Rows of the search help that no entry names are
// drawn blank, so the gaps in the table are the spacing between its paragraphs.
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
// Rows 0 to 19 are drawn; an entry with a row of 20 or more would never appear.
constexpr int kSearchHelpRows = 20;

constexpr int kHelpColumn = 8;
constexpr int kEditorHelpRows = 24;
// Positions count from kHelpColumn, so 48 is screen column 56, clear of the right-hand shift
// names, which end at position 41.
constexpr int kRightLabel = 48;

struct Label {
  int row;
  int position;
  std::string_view text;
};
// The row picks the key combination: five times the pair, plus 0 for CTRL, 1 for ALT, 2 for SHF or
// 3 for the plain key. Row 17 is 5 * 3 + 2, SHF with F7 or F8: position 0 labels the left key, F7,
// and kRightLabel the right one, F8. A label must move when the key loop gives its command to
// another key.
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
// The longest key name has 12 characters; one of more than 15 would be partly overwritten by its
// meaning.
constexpr int kMeaningPosition = 15;

constexpr std::string_view kFirstPagePrompt = "Press <F1> for more commands or <Esc> to continue.";
constexpr std::string_view kSecondPagePrompt = "Press <Esc> to continue.";

// The rows of a help page as they stand from column 8 on.
struct Page {
  static constexpr std::size_t kWidth = console::kColumns - kHelpColumn;
  std::array<std::array<char, kWidth>, kEditorHelpRows> rows{};
  std::array<std::size_t, kEditorHelpRows> lengths{};

  // Text may be put in any order: a gap before it is filled with blanks, and later text overwrites
  // what stands there without shortening the row. On row 0, CTRL at 21 makes the length 25, CTRL
  // at 38 blanks 25 to 37 and makes it 42, and F1 at 26 then replaces two of those blanks. Text
  // that would pass the right edge is left out whole. The row and position are not checked.
  void put(int row, int position, std::string_view text) {
    auto& line = rows[static_cast<std::size_t>(row)];
    std::size_t& length = lengths[static_cast<std::size_t>(row)];
    const std::size_t at = static_cast<std::size_t>(position);
    if (at + text.size() > kWidth) return;
    if (length < at) std::fill(line.begin() + length, line.begin() + at, ' ');
    std::copy(text.begin(), text.end(), line.begin() + at);
    length = std::max(length, at + text.size());
  }
  // The view points into the page, so it must not outlive it.
  std::string_view row(int r) const { return {rows[r].data(), lengths[r]}; }
};

constexpr std::array<std::string_view, 10> kFunctionKeys{"F1", "F2", "F3", "F4", "F5",
                                                         "F6", "F7", "F8", "F9", "F10"};
// Each pair of keys takes five rows: CTRL, ALT, SHF, the plain keys, a blank.
constexpr std::array<std::string_view, 3> kShifts{"CTRL", "ALT", "SHF"};
// CTRL starts one position earlier than the shorter names, so that all three end just before the
// blank in front of the key at 26.
constexpr int kShiftPosition[] = {21, 22, 22};
constexpr int kLeftKey = 26, kRightKey = 34, kRightShift = 38;

Page first_page() {
  Page page;
  for (int pair = 0; pair < 5; ++pair) {
    const int base = 5 * pair;
    const std::string_view a = kFunctionKeys[2 * pair], b = kFunctionKeys[2 * pair + 1];
    for (int k = 0; k < 3; ++k) {
      page.put(base + k, kShiftPosition[k], kShifts[k]);
      page.put(base + k, kRightShift, kShifts[k]);
    }
    // The fourth round writes the plain keys, on the row without shift names.
    for (int k = 0; k < 4; ++k) {
      page.put(base + k, kLeftKey, a);
      page.put(base + k, kRightKey, b);
    }
    page.put(base, kRightShift + 4, " ");  // the CTRL row ends in a blank
  }
  for (const Label& label : kKeyLabels) page.put(label.row, label.position, label.text);
  return page;
}

void show_page(Console& con, const Page& page, std::string_view prompt) {
  console::clear_screen(con);
  for (int r = 0; r < kEditorHelpRows; ++r)
    console::write_text(con, r, kHelpColumn, con.colors.attr_normal, 0, page.row(r));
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
  // The cursor and the work area must be taken before show_page clears the screen.
  con.get_cursor(row, column);
  console::WorkAreaCopy saved;
  console::save_work_area(con, saved);

  show_page(con, first_page(), kFirstPagePrompt);
  // Esc on the first page skips the second, and the second has no way back to the first.
  if (wait_for_esc_or_f1(con, true)) {
    Page more;
    for (std::size_t i = 0; i < kMoreKeys.size(); ++i) {
      more.put(static_cast<int>(i), 0, kMoreKeys[i][0]);
      more.put(static_cast<int>(i), kMeaningPosition, kMoreKeys[i][1]);
    }
    show_page(con, more, kSecondPagePrompt);
    wait_for_esc_or_f1(con, false);
  }

  // The saved copy does not reach the page's last row or the prompt, so these are cleared here;
  // the key loop draws its status again afterwards.
  console::clear_screen(con);
  console::restore_work_area(con, saved);
  con.set_cursor(row, column);
}

}  // namespace fylo::editor
