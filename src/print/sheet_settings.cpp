// The Sheet form: the page length, the four margins, form and pause.
#include <array>
#include <string_view>

#include "console/input_field.h"
#include "console/messages.h"
#include "console/prompts.h"
#include "print/printing.h"

namespace fylo::print {
namespace {

namespace key = console::key;

constexpr int kFormTop = 8;
constexpr int kFirstItemRow = 9;
constexpr int kValueColumn = 30;
// Numbers print as "%3d" from column 30, so their last digit falls in column 32; the letters stand
// in that same column.
constexpr int kLetterColumn = 32;
constexpr int kNumberItems = 5;
// Item numbers 0 to 4 are the numbers and 5 and 6 the letters; kLabels, kRanges and the two item
// functions all rely on this one order.
constexpr int kItems = 7;

constexpr std::array<std::string_view, kItems> kLabels{
    "Page length:   (1 - 999)", "Left margin:   (1 - 132)", "Right margin:  (1 - 132)",
    "Top margin:    (0  -  6)", "Bottom margin: (0  -  6)", "Form:  (Y/N)",
    "Pause: (Y/N)",
};
constexpr std::array<SettingRange, kNumberItems> kRanges{kPageLengthRange, kLeftMarginRange, kRightMarginRange,
                                                         kTopMarginRange, kBottomMarginRange};

// Gives a reference into the settings passed in, so one index reads or writes whichever copy the
// caller holds. The index is not checked and must stay below kNumberItems.
int& number_item(SheetSettings& s, int i) {
  std::array<int*, kNumberItems> items{&s.page_length, &s.left_margin, &s.right_margin, &s.top_margin,
                                       &s.bottom_margin};
  return *items[static_cast<std::size_t>(i)];
}

char& letter_item(SheetSettings& s, int i) { return i == kNumberItems ? s.form : s.pause; }

// The rules between the numbers, each checked on the item that is entered.
bool keeps_its_rule(const SheetSettings& s, int i) {
  switch (i) {
    case 2:
      return s.right_margin >= s.left_margin + kRightMarginGap;
    case 3:
      return s.top_margin <= s.page_length - 1;
    // The margins may fill the page exactly: with page length 8 and top margin 5, a bottom margin
    // of 3 passes and 4 is refused.
    case 4:
      return s.top_margin + s.bottom_margin <= s.page_length;
    default:
      return true;
  }
}

void show_number(console::Console& con, int row, int value) {
  con.set_cursor(row, kValueColumn);
  con.print_f("%3d", value);
}

}  // namespace

void Printing::sheet_settings() {
  // All editing happens on this copy; the settings in use change only after F10.
  SheetSettings working = settings_.sheet;
  console::clear_region(con_, kFormTop, 0, console::kWorkAreaLastRow, console::kColumns - 1);
  for (int i = 0; i < kItems; ++i) {
    con_.set_cursor(kFirstItemRow + i, 0);
    con_.print(kLabels[static_cast<std::size_t>(i)]);
    if (i < kNumberItems) {
      show_number(con_, kFirstItemRow + i, number_item(working, i));
    } else {
      con_.set_cursor(kFirstItemRow + i, kValueColumn);
      con_.print_f("  %c", letter_item(working, i));
    }
  }
  console::clear_message_area(con_);
  con_.set_cursor(console::kPromptRow, 0);
  con_.print("<Esc> cancel  <F10> save");

  bool save = false;
  for (int i = 0;;) {
    const int row = kFirstItemRow + i;
    int k = 0;
    if (i < kNumberItems) {
      // The number goes into a second copy, so a refused entry is dropped with it and working
      // keeps its last accepted values.
      SheetSettings tried = working;
      con_.set_cursor(row, kValueColumn);
      const SettingRange range = kRanges[static_cast<std::size_t>(i)];
      k = console::input_number(con_, number_item(tried, i), number_item(working, i), range.lowest, range.highest);
      // Esc skips the rule, so a bad number cannot hold the user in the form. A refused number
      // leaves i unchanged and the same item is asked again, even when F10 ended the entry, since
      // the key is tested further down.
      if (k != key::kEsc && !keeps_its_rule(tried, i)) {
        con_.beep();
        show_number(con_, row, number_item(working, i));
        continue;
      }
      if (k != key::kEsc) working = tried;
      show_number(con_, row, number_item(working, i));
    } else {
      con_.set_cursor(row, kLetterColumn);
      char& letter = letter_item(working, i);
      k = console::ask_yes_no_field(con_, letter, letter);
    }
    if (k == key::kEsc) break;
    if (k == key::kF10) {
      save = true;
      break;
    }
    // Up goes back and any other key goes on, both wrapping round. Adding kItems first keeps the
    // remainder from going negative: from item 0, (0 + 7 - 1) % 7 gives 6.
    i = k == key::kUp ? (i + kItems - 1) % kItems : (i + 1) % kItems;
  }
  if (save) settings_.sheet = working;
  // The line counter goes back to 1 after Esc as well as after F10.
  settings_.page_line_counter = 1;
  console::clear_region(con_, kFormTop, 0, console::kWorkAreaLastRow, console::kColumns - 1);
}

}  // namespace fylo::print
