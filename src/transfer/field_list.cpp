// Showing a file's field names.
#include "transfer/field_list.h"

#include <cstring>

#include "console/messages.h"
#include "files/open_file_list.h"

namespace fylo::transfer {

// Clears the list's rows, then writes the file name and one lettered line per field, filling each
// column downwards before starting the next.
void show_field_list(console::Console& con, storage::CardFiles& files, int f, int row) {
  console::clear_region(con, row, 0, row + kFieldListRows - 1, console::kColumns - 1);
  con.set_cursor(row, 0);
  con.print("Fields in ");
  files::print_file_name(con, files, f);
  const storage::FileSlot& slot = files.slot(f);
  // Names start at entry 1 while letters and places start at 0: k = 9 is place 8, letter I, in the
  // second line of the column at 15.
  for (int k = 1; k <= slot.number_of_fields && k < storage::kFieldTableEntries; ++k) {
    const int place = k - 1;
    con.set_cursor(row + 1 + place % kFieldListColumnRows, place / kFieldListColumnRows * kFieldListColumnWidth);
    const auto& name = slot.fields.names[static_cast<std::size_t>(k)];
    con.print_f("%c: %.*s", 'A' + place, static_cast<int>(::strnlen(name.data(), name.size())), name.data());
  }
}

}  // namespace fylo::transfer
