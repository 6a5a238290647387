// The two display forms of a found record.
#include "editor/found_record.h"

#include "console/messages.h"
#include "editor/layout.h"
#include "editor/line_drawing.h"

namespace fylo::editor {

void show_found_record(console::Console& con, const RecordForm& form,
                       std::span<std::uint8_t> text, std::int32_t number, char display,
                       FoundList& list, LineBuffer& lines) {
  if (display == display_form::kTopline) {
    list.add(con, text, number);
    return;
  }
  console::clear_region(con, kFoundListFirstRow, 0, console::kWorkAreaLastRow,
                        console::kColumns - 1);
  layout_record(form, text, lines, 0);
  // The page shows where paragraphs end by the lines alone.
  draw_lines(con, lines, 0, kFoundListFirstRow, ' ');
}

void show_found_record(console::Console& con, storage::CardFiles& files, int f, std::span<std::uint8_t> text,
                       std::int32_t number, char display, FoundList& list, LineBuffer& lines) {
  // The list line needs nothing of the file's form.
  if (display == display_form::kTopline) {
    list.add(con, text, number);
    return;
  }
  show_found_record(con, record_form_from_slot(files.slot(f)), text, number, display, list, lines);
}

}  // namespace fylo::editor
