// Asking for a record number, and the record count line, as the Edit
// command, the search's Goto and the record-range prompts of other commands
// share them.
#pragma once

#include <cstdint>

#include "console/console.h"
#include "storage/card_files.h"

namespace fylo::editor {

namespace record_prompt {
inline constexpr char kEdit = 'E';  // "Edit Record: ", a new record offered after the last
inline constexpr char kGoto = 'G';  // "Goto Record: "
inline constexpr char kForm = 'F';  // "Form Record: "
}  // namespace record_prompt

// Asks on row 23 for a record of open file f; -1 for Esc. For kEdit the
// current record number advances to the record offered (one past the last
// edited, at most the record count + 1); for kGoto the default is the current
// record, or the read position of a file read without record numbers.
std::int32_t prompt_record_number(console::Console& con, storage::CardFiles& files, int f, char kind,
                                  std::int32_t& current_record);

// Reads a record number from 1 to upper_bound at the cursor, offering
// default_number, with the record count shown on row 24; -1 for Esc. A
// number past the upper bound is refused with a message.
std::int32_t read_record_number(console::Console& con, storage::CardFiles& files, int f, std::int32_t default_number,
                                std::int32_t upper_bound);

// Refreshes f's record count and writes "Records in file NAME:  n" at (row,
// column) on a row blanked in attr_reverse.
void show_record_count(console::Console& con, storage::CardFiles& files, int row, int column, int f);

// The record count of f, counted afresh.
std::int32_t refresh_record_count(console::Console& con, storage::CardFiles& files, int f);

}  // namespace fylo::editor
