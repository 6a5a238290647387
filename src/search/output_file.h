// Appending the record in the record buffer to the output file.
#pragma once

#include <optional>

#include "files/card_file.h"
#include "search/search_state.h"
#include "storage/card_files.h"

namespace fylo::search {

// Writes the record buffer, with the field selection of searched file f
// applied, as a new last record of the output file, with its signature
// strings, committed to the disk as the editor's save does. The record
// buffer keeps the record as found. Nothing when there is no output file;
// else what storing did, for the caller to show.
std::optional<files::StoreResult> write_to_output_file(storage::CardFiles& files, const SearchOptions& options,
                                                       int f);

// False for a file that cannot take records at its end: a VLR card file
// without an index, which has nowhere to record where they lie.
bool can_take_records(const storage::FileSlot& s);

}  // namespace fylo::search
