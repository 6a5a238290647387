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

  std::int32_t left = now.left + 1, right = now.right + 1;
  for (;;) {
    con.set_cursor(console::kMessageRow, kLeftColumn);
    if (console::input_number(con, left, left, kLowestLeft, kHighestLeft) == console::key::kEsc) return;
    con.set_cursor(console::kMessageRow, kRightColumn);
    if (console::input_number(con, right, right, kLowestRight, kHighestRight) != console::key::kEsc) break;
  }
  // Gathered with the old margins, laid out with the new ones.
  editor.gather_work();
  editor.lines().margins = entered_margins(left, right);
  editor.layout_work(-1);
}

}  // namespace fylo::editor
