// The list of open files on rows 0-6 of the main screen, and a file's name
// printed at the cursor.
#pragma once

#include "console/console.h"
#include "storage/card_files.h"

namespace fylo::files {

inline constexpr std::string_view kOpenFilesHeading1 =
    "File               Type     Index    Record     Number of    Number of ";
inline constexpr std::string_view kOpenFilesHeading2 =
    "                                     Length      Fields       Records";

// Draws the headings and one row for each slot 1-5; the rest of the screen
// is not touched.
void show_open_files(console::Console& con, storage::CardFiles& files);
// Prints type, index, record size, fields and (where known) the record count
// of open file f on its row from column 24; nothing for a closed slot.
void show_file_line(console::Console& con, storage::CardFiles& files, int f);
void print_file_name(console::Console& con, storage::CardFiles& files, int f);

}  // namespace fylo::files
