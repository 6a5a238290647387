// The two display forms of a found record.
#include "editor/found_record.h"

#include <array>

#include "console/messages.h"
#include "editor/layout.h"
#include "editor/line_drawing.h"
#include "storage/record_text.h"

namespace fylo::editor {
namespace {

void show_topline(console::Console& con, std::span<const std::uint8_t> text, std::int32_t number,
                  int& list_row) {
  std::array<char, kToplineLength + 1> first{};
  std::size_t n = 0;
  for (std::size_t p = storage::text_start(text); n < kToplineLength && p < text.size(); ++p) {
    const std::uint8_t b = text[p];
    if (b == storage::kTextEnd || b == storage::kSoftLineEnd || b == storage::kHardLineEnd) break;
    first[n++] = static_cast<char>(b);
  }
  if (list_row < console::kWorkAreaLastRow) {
    ++list_row;
  } else {
    list_row = console::kWorkAreaLastRow;
    con.scroll_window_up(console::Window{0, kFoundListFirstRow, console::kColumns - 1,
                                         console::kWorkAreaLastRow},
                         1, con.colors.attr_text);
  }
  con.set_cursor(list_row, 0);
  con.print_number(number, 5);
  con.put_char(' ');
  con.print(std::string_view(first.data(), n));
}

}  // namespace

void show_found_record(console::Console& con, const RecordForm& form,
                       std::span<std::uint8_t> text, std::int32_t number, char display,
                       int& list_row, LineBuffer& lines) {
  if (display == display_form::kTopline) {
    show_topline(con, text, number, list_row);
    return;
  }
  console::clear_region(con, kFoundListFirstRow, 0, console::kWorkAreaLastRow,
                        console::kColumns - 1);
  layout_record(form, text, lines, 0);
  // The page shows where paragraphs end by the lines alone.
  draw_lines(con, lines, 0, kFoundListFirstRow, ' ');
}

void show_found_record(console::Console& con, storage::CardFiles& files, int f, std::span<std::uint8_t> text,
                       std::int32_t number, char display, int& list_row, LineBuffer& lines) {
  // The list line needs nothing of the file's form.
  if (display == display_form::kTopline) {
    show_topline(con, text, number, list_row);
    return;
  }
  show_found_record(con, record_form_from_slot(files.slot(f)), text, number, display,
                    list_row, lines);
}

}  // namespace fylo::editor
