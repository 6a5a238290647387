// Asking the user for a file number, and which files are open.
#pragma once

#include <string_view>

#include "console/console.h"
#include "console/key_codes.h"
#include "storage/card_files.h"

namespace fylo::files {

inline constexpr int kEscape = console::key::kEsc;

// f 0-5: f when open, else 27. Otherwise the only open file when f is
// negative, or the number the user types (f of 6 or more always asks);
// 27 for Esc or when no file is open. purpose completes "Enter number of
// file ", as in "to be closed.".
int choose_file(console::Console& con, storage::CardFiles& files, int f, std::string_view purpose);
// Reads a file number key after the caller's own prompt: 1-5 (or 0 when
// allow_zero, which Enter then gives) naming an open file, or 27.
int pick_open_file(console::Console& con, storage::CardFiles& files, bool allow_zero);
// The only open file among 1-5; -1 when several are open; 0 when none.
int only_open_file(storage::CardFiles& files);
// The lowest-numbered open file among 1-5; 0 when none.
int first_open_file(storage::CardFiles& files);

}  // namespace fylo::files
