// The single-line field editor that every typed value goes through, and the
// ranged integer entry built on it.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "console/console.h"

namespace fylo::console {

// Edits buffer in place at the cursor; the field has last_index + 1 cells and
// the buffer at least last_index + 2 bytes. Returns 13, 27 or the scan code of
// one of the descriptor's terminator keys.
int input_field(Console& con, int last_index, std::string_view descriptor, std::span<char> buffer);
// Returns 13, 27 or the scan code of Up, Down, F3 or F10; result is stored unless Esc.
int input_number(Console& con, std::int32_t& result, std::int32_t current, std::int32_t lowest,
                 std::int32_t highest);

}  // namespace fylo::console
