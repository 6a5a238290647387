// Appending the record in the record buffer to the output file.
#pragma once

#include "search/search_state.h"
#include "storage/card_files.h"

namespace fylo::search {

// Writes the record buffer, with the field selection of searched file f
// applied, as a new last record of the output file, with its signature
// strings. The record buffer keeps the record as found. False when there
// is no output file or the write failed (the failure has been shown).
bool write_to_output_file(storage::CardFiles& files, const SearchOptions& options, int f);

}  // namespace fylo::search
