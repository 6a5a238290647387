// The key-entry screen: the Global line and one line per field of the file
// to be searched, edited one at a time, with help, browsing, erasing and the
// options a key away.
#pragma once

#include "console/key_codes.h"
#include "search/search_state.h"
#include "console/console.h"
#include "storage/card_files.h"

namespace fylo::search {

namespace entry_result {
inline constexpr int kKeysEntered = 13;  // the lines in use have been parsed
inline constexpr int kBrowse = 'B';      // the lines stay as typed
inline constexpr int kQuit = console::key::kEsc;
}  // namespace entry_result

inline constexpr int kKeyTableFirstRow = 4;  // the Global line; field k is on the row below
inline constexpr int kKeyColumn = 11;

// The field lines file f uses: its fields, at most 15 of them.
int field_lines_of(const storage::FileSlot& slot);

// Rows 2 and 4 onwards: the heading, the line names and the key texts.
void show_key_table(console::Console& con, storage::CardFiles& files, const SearchKeys& keys, int f);

// Runs the screen for open file f until the user leaves it.
int enter_search_keys(console::Console& con, storage::CardFiles& files, SearchState& state, int f);

}  // namespace fylo::search
