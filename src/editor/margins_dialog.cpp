// The margins dialog.
#include "editor/margins_dialog.h"

#include <algorithm>
#include <string_view>

#include "console/input_field.h"
#include "console/messages.h"
#include "storage/source_header_format.h"

namespace fylo::editor {
namespace {

constexpr std::string_view kMarginLabels = "Left margin           Right Margin        ";
constexpr int kLeftColumn = 12;
constexpr int kRightColumn = 35;
constexpr int kLowestLeft = storage::header::kLowestTypedLeftMargin;
constexpr int kHighestLeft = storage::header::kHighestTypedLeftMargin;
constexpr int kLowestRight = storage::header::kLowestTypedRightMargin;
constexpr int kHighestRight = storage::header::kHighestTypedRightMargin;
constexpr int kNarrowestRightMargin = 10;

}  // namespace

Margins entered_margins(int left, int right) {
  return Margins{left - 1, std::max(right - 1, kNarrowestRightMargin)};
}

void margins_dialog(RecordEditor& editor) {
  console::Console& con = editor.con();
  const Margins now = editor.lines().margins;
  console::clear_message_area(con);
  con.set_cursor(console::kMessageRow, 0);
  con.print(kMarginLabels);
  con.set_cursor(console::kMessageRow, kLeftColumn);
  con.print_f("%d", now.left + 1);
  con.set_cursor(console::kMessageRow, kRightColumn);
  con.print_f("%d", now.right + 1);

  // The margins in force are shown, and taken back as they are even where
  // the layout's rules put the right margin past what may be typed.
  const std::int32_t highest_right = std::max(kHighestRight, now.right + 1);
  const int fields = editor.form().number_of_fields;
  std::int32_t left = now.left + 1, right = now.right + 1;
  for (bool entered = false; !entered;) {
    con.set_cursor(console::kMessageRow, kLeftColumn);
    if (console::input_number(con, left, left, kLowestLeft, kHighestLeft) == console::key::kEsc) return;
    for (;;) {
      con.set_cursor(console::kMessageRow, kRightColumn);
      if (console::input_number(con, right, right, kLowestRight, highest_right) == console::key::kEsc) break;
      // A right margin that is not right of the left one is refused as a
      // number out of range is, not turned into another margin.
      const Margins m = entered_margins(left, right);
      entered = apply_margin_rules(m, fields).left < m.right;
      if (entered) break;
      con.beep();
    }
  }
  // Gathered with the old margins, laid out with the new ones.
  editor.gather_work();
  editor.lines().margins = entered_margins(left, right);
  editor.layout_work(-1);
}

}  // namespace fylo::editor
