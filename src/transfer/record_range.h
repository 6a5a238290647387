// The record-range prompt of copying, moving, erasing and printing: From and
// To of a source file, or the first record of a destination.
#pragma once

#include <cstdint>

#include "console/console.h"
#include "storage/card_files.h"

namespace fylo::transfer {

namespace range_kind {
inline constexpr char kSource = 'S';       // From and To
inline constexpr char kDestination = 'D';  // where the copies start: 1 to N + 1
}  // namespace range_kind

// From may be greater than To: then the range holds no record.
struct RecordRange {
  std::int32_t from = 0;
  std::int32_t to = 0;
  std::int64_t size() const { return std::int64_t{to} - from + 1; }
};

// Reads the range at the cursor (the caller has printed the question) for
// open file f. Kind D sets from (and to) to the destination start. Returns
// 27 for Esc, else 0.
int ask_record_range(console::Console& con, storage::CardFiles& files, char kind, int f, RecordRange& range);

}  // namespace fylo::transfer
