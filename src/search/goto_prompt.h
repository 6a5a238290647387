// The record-number prompt of the results menu's Goto command.
//
// The Edit command's record-number prompt asks the same way; once it is
// shared by the editor, Goto should use it and this file can go.
#pragma once

#include <cstdint>

#include "storage/card_files.h"

namespace fylo::search {

// Asks "Goto Record: " on row 23 with the count of file f on row 24 and
// returns a number from 1 to the record count, or -1 for Esc. The default
// is current when it is not negative, else the read position of the source
// file (a file read in file order is reached by byte offset).
std::int32_t ask_goto_record(storage::CardFiles& files, int f, std::int32_t current);

}  // namespace fylo::search
