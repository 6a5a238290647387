// Key waits and one-key answers.
#pragma once

#include "console/console.h"

namespace fylo::console {

inline constexpr std::string_view kPressEnter = "Press <Enter> to continue ";
inline constexpr std::string_view kPressAnyKey = "Press any key to continue";

// Prints "Press <Enter> to continue " at the cursor and reads keys until Enter.
void wait_for_enter(Console& con);
void wait_for_enter_at(Console& con, int row, int column, std::uint8_t attr);
void wait_for_any_key_at(Console& con, int row, int column, std::uint8_t attr);
// Y or N in either case; returns 'Y' or 'N'.
int ask_yes_no(Console& con);
// echo 'D' prints the answer; esc_allowed > 0 lets Esc return 27.
int ask_yes_no_default(Console& con, int default_answer, int echo, int esc_allowed);
// One Y/N item of a form: returns 13, 68 (F10), 72 (Up), 80 (Down) or 27.
int ask_yes_no_field(Console& con, char& answer, char current);
// fold 'U' upper-cases, 'L' lower-cases; default_char 0 means none.
int ask_key_in_range(Console& con, int lowest, int highest, int default_char, int fold,
                     int subtract, int esc_value);

}  // namespace fylo::console
