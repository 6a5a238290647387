// The list of a file's field names, as the field selection and the sort
// question show it.
#pragma once

#include "console/console.h"
#include "storage/card_files.h"

namespace fylo::transfer {

inline constexpr int kFieldListRows = 10;  // the rows the list clears
inline constexpr int kFieldListColumnRows = 7;
inline constexpr int kFieldListColumnWidth = 15;

// Clears rows row to row + 9 and writes "Fields in NAME" and one "A: Name"
// line per field below it, in columns of seven.
void show_field_list(console::Console& con, storage::CardFiles& files, int f, int row);

// The letter of file f's last field ('A' + fields - 1).
inline char last_field_letter(const storage::FileSlot& slot) {
  return static_cast<char>('A' + slot.number_of_fields - 1);
}

}  // namespace fylo::transfer
