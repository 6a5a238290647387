// The editor's status rows: block origin, file, record, line and column on
// row 23; the key reminder and the mode indicator on row 24.
#include <algorithm>
#include <array>
#include <cstdio>
#include <string_view>

#include "console/messages.h"
#include "editor/record_editor.h"

namespace fylo::editor {
namespace {

// Paints the editor's two status rows and updates their changing parts. draw_status lays out both
// rows but writes no line number, column number or mode; show_position and show_mode fill those
// in, overwriting only their own cells. Both go through write_cell_text, which turns text into
// character and attribute pairs.
constexpr std::string_view kKeyReminder = "<F1> Help   <Esc> End/Abort";
// "Rec" covers columns 50 to 52, and a number from 55 has six cells before "Line" at 61.
constexpr int kRecordColumn = 55;
constexpr int kLineNumberColumn = 66;
constexpr int kColumnNumberColumn = 75;
constexpr int kModeColumn = 57;

struct Label {
  int column;
  std::string_view text;
};
constexpr std::array<Label, 3> kLabels{{{50, "Rec"}, {61, "Line"}, {71, "Col"}}};

// The path a run of cells takes: the one the display setting chooses, or
// the video BIOS path whatever the setting, which the labels and numbers of
// row 23 take.
enum class Path { kAsSet, kBios };

void write_cell_text(console::Console& con, int row, int column, std::string_view text, std::uint8_t attr,
                     Path path = Path::kAsSet) {
  std::array<std::uint8_t, console::kBytesPerRow> cells{};
  // Text longer than a row is cut, but the start column is not counted: the caller keeps column
  // plus length within the row.
  const std::size_t n = std::min<std::size_t>(text.size(), console::kColumns);
  for (std::size_t i = 0; i < n; ++i) {
    cells[2 * i] = static_cast<std::uint8_t>(text[i]);
    cells[2 * i + 1] = attr;
  }
  // A cell takes two bytes, so column 57 begins at byte 114 of its row.
  const int offset = row * console::kBytesPerRow + column * 2;
  // Only the filled cells are passed on, so the zeros behind them never reach the screen.
  const auto run = std::span(cells).first(2 * n);
  if (path == Path::kBios)
    con.write_cells_bios(offset, run);
  else
    con.write_cells(offset, run);
}

void write_bios_cells(console::Console& con, int row, int column, std::string_view text, std::uint8_t attr) {
  write_cell_text(con, row, column, text, attr, Path::kBios);
}

}  // namespace

void RecordEditor::draw_status() {
  console::Console& con = ctx_.con;
  con.reset_lock_indicators();
  console::clear_message_area(con);
  con.set_cursor(console::kMessageRow, 0);
  con.print_f("Block origin  %d:%d", state_.block_origin.line + 1, state_.block_origin.column + 1);
  con.set_cursor(console::kMessageRow, 30);
  con.print(slot_.name());
  for (const Label& label : kLabels)
    write_bios_cells(con, console::kMessageRow, label.column, label.text, con.colors.attr_normal);
  con.set_cursor(console::kMessageRow, kRecordColumn);
  con.print_f("%ld", static_cast<long>(ctx_.current_record));
  console::write_text(con, console::kPromptRow, 0, con.colors.attr_reverse, console::kColumns - 1,
                      kKeyReminder);
}

void RecordEditor::show_position(int line, int column) {
  std::array<char, 12> number{};
  // The width of three pads with blanks, so going from 100 to 99 wipes the old hundreds digit.
  std::snprintf(number.data(), number.size(), "%3d", line + 1);
  write_bios_cells(ctx_.con, console::kMessageRow, kLineNumberColumn, number.data(),
                   ctx_.con.colors.attr_normal);
  std::snprintf(number.data(), number.size(), "%3d", column + 1);
  write_bios_cells(ctx_.con, console::kMessageRow, kColumnNumberColumn, number.data(),
                   ctx_.con.colors.attr_normal);
}

void RecordEditor::show_mode(char mode) {
  // The blanks are as wide as "OVER", so leaving overstrike erases the whole word.
  write_cell_text(ctx_.con, console::kPromptRow, kModeColumn,
                   mode == mode::kOverstrike ? "OVER" : "    ", ctx_.con.colors.attr_reverse);
}

}  // namespace fylo::editor
