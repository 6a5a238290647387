// Saving the record buffer as a record of a card file: the record, its
// signature strings, and both files committed to the disk before anything
// else is shown.
#pragma once

#include <cstdint>

#include "console/console.h"
#include "storage/card_files.h"

namespace fylo::editor {

enum class SaveResult {
  kSaved,
  kNotWritten,    // the record is not in the file; the user was told
  kIncomplete,    // the record is in the file, but its index entry or its
                  // commit to the disk failed; the user was told
};

// Stores the record buffer as record r of open file f (files::store_record)
// and shows each step that failed.
SaveResult save_record(console::Console& con, storage::CardFiles& files, int f, std::int32_t r);

}  // namespace fylo::editor
