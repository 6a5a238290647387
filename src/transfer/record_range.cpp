// The record-range prompt.
#include "transfer/record_range.h"

#include "console/messages.h"
#include "editor/record_prompts.h"
#include "files/file_selection.h"

namespace fylo::transfer {
namespace {

// The cells an entered number keeps on the row once it is read.
constexpr int kNumberCells = 7;

void show_number(console::Console& con, int row, int column, std::int32_t n) {
  con.set_cursor(row, column);
  // The cells are blanked first, so a shorter number leaves no digits of a longer entry behind it.
  con.write_char(kNumberCells, ' ');
  con.print_f("%ld", static_cast<long>(n));
}

}  // namespace

int ask_record_range(console::Console& con, storage::CardFiles& files, char kind, int f, RecordRange& range) {
  int row = 0, column = 0;
  con.get_cursor(row, column);
  const std::int32_t n = files.record_count(f);
  for (;;) {
    console::clear_to_end_of_line(con, row, column);
    con.set_cursor(row, column);
    // With 40 records a destination is asked with 41 and 41, since copies may start just after the
    // last record, and a source with 1 and 40.
    const std::int32_t first = kind == range_kind::kDestination ? editor::read_record_number(con, files, f, n + 1, n + 1)
                                                                : editor::read_record_number(con, files, f, 1, n);
    if (first < 0) return files::kEscape;
    show_number(con, row, column, first);
    // Both ends are set before To is asked, so range may already be changed when Esc is returned.
    range.from = range.to = first;
    if (kind == range_kind::kDestination) return 0;
    int to_row = 0, to_column = 0;
    con.get_cursor(to_row, to_column);
    console::clear_to_end_of_line(con, to_row, to_column);
    con.print(" to ");
    con.get_cursor(to_row, to_column);
    const std::int32_t last = editor::read_record_number(con, files, f, n, n);
    // Esc at To goes back to From: the loop starts by clearing the row from the original column, "
    // to " included.
    if (last < 0) continue;
    show_number(con, to_row, to_column, last);
    range.to = last;
    return 0;
  }
}

}  // namespace fylo::transfer
