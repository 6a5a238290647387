// Asking whether to sort a range, and on which fields.
#pragma once

#include <cstdint>

#include "console/console.h"
#include "storage/card_files.h"
#include "transfer/sort_keys.h"

namespace fylo::transfer {

// For records from to to of open file f: 'N' (no sort; a range of fewer
// than two records is never sorted), 'Y' with the fields set (for a file
// without fields they stay as they are) or 27 for Esc. A range of more than
// kSortLimit records is refused and the question asked again.
int ask_sort_fields(console::Console& con, storage::CardFiles& files, int f, std::int32_t from, std::int32_t to, SortFields& fields);

}  // namespace fylo::transfer
