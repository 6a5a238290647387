// Filling a card file's index from its records: the signature strings of
// every record and, for a VLR file, where each record lies.
#pragma once

#include <cstdint>
#include <functional>

#include "storage/card_files.h"
#include "storage/status.h"

namespace fylo::index {

// Called with each record number as it is indexed; false stops the work.
using Progress = std::function<bool(std::int32_t)>;

// Indexes every record of file s into its index file, whose header has been
// written and read (the slot is indexed at its density). Stops at the first
// failure: a record that cannot be read is never indexed as an empty one;
// and with kStopped when progress says so, the index then incomplete.
storage::Status index_records(storage::CardFiles& files, int s, const Progress& progress = {});

}  // namespace fylo::index
