// Appending the record in the record buffer to the output file.
#pragma once

#include "console/console.h"
#include "search/search_state.h"
#include "storage/card_files.h"

namespace fylo::search {

// Writes the record buffer, with the field selection of searched file f
// applied, as a new last record of the output file, with its signature
// strings, committed to the disk as the editor's save does. The record
// buffer keeps the record as found. False when there is no output file or
// the record was not written (every failure has been shown).
bool write_to_output_file(console::Console& con, storage::CardFiles& files, const SearchOptions& options, int f);

}  // namespace fylo::search
