// Copy, Move and Erase within one card file. Records keep their numbers:
// erasing or moving a record empties it in place.
#pragma once

#include <cstdint>

#include "console/console.h"
#include "storage/card_files.h"
#include "transfer/record_range.h"

namespace fylo::transfer {

// The order in which a copy within a file takes the records of source so
// that each record written is the source record as it was before: from the
// last to the first when the destination starts inside the range after its
// first record.
bool copy_backwards(RecordRange source, std::int32_t destination);

// Erase: asks for a range of f and empties its records.
void erase_records(console::Console& con, storage::CardFiles& files, int f);
// Copy or Move (kCopy, kMove) of ranges within f, asked until Esc.
void copy_within_file(console::Console& con, storage::CardFiles& files, int mode, int f);

}  // namespace fylo::transfer
