// What the transfer commands show while they run and when they refuse.
#pragma once

#include <cstdint>
#include <string_view>

#include "console/console.h"
#include "storage/card_files.h"
#include "transfer/record_range.h"

namespace fylo::transfer {

inline constexpr std::string_view kOnlyCopyFromForeign = "You can only copy (NOT MOVE) records from a non-Fylo file!";
inline constexpr std::string_view kNotWithinForeign = "You cannot Copy, Move or Erase records within a non-Fylo file!";
// A VLR file without index cannot find its records by number.
inline constexpr std::string_view kReindexFirst = "You must reindex this file before copying, moving or erasing!";

// Copy or Move, as the menus return them.
inline constexpr int kCopy = 'C';
inline constexpr int kMove = 'M';
inline constexpr int kErase = 'E';

// A refusal on row 23 through column 79, a bell and a wait for Enter.
void refuse(console::Console& con, std::string_view text);
// False (after refuse) for a VLR file without index, whose records
// cannot be read or written by number.
bool numbered_records(console::Console& con, const storage::FileSlot& slot);
// With f's record count on row 24, prints "before NAME after" at row 23
// and asks for a source range there; 27 for Esc.
int ask_source_range(console::Console& con, storage::CardFiles& files, int f, std::string_view before,
                     std::string_view after, RecordRange& range);
// "Copying record r  to record d " (or "Moving ...") at row 24; d below 1
// leaves the destination out.
void show_progress(console::Console& con, int mode, std::int32_t r, std::int32_t d);

}  // namespace fylo::transfer
