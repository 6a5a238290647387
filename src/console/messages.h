// Text at positions, cleared areas, the message line and the WAIT indicator,
// over a Console. Rows 0-22 are the work area, row 23 the message line and
// row 24 the prompt line in attr_reverse.
#pragma once

#include <cstdint>
#include <string_view>

#include "console/console.h"

namespace fylo::console {

inline constexpr int kWorkAreaLastRow = 22;
inline constexpr int kMessageRow = 23;
inline constexpr int kPromptRow = 24;

// Writes text at (row, column) and pads it with blanks in the same attribute
// through last_column (above 79 means 79). Returns the column after the text.
int write_text(Console& con, int row, int column, std::uint8_t attr, int last_column,
               std::string_view text);
void recolor_cells(Console& con, int row, int column, int count, std::uint8_t attr);
void clear_screen(Console& con);
void clear_work_area(Console& con);
void clear_region(Console& con, int top, int left, int bottom, int right);
void clear_message_area(Console& con);
void clear_to_end_of_line(Console& con, int row, int column);
// Clears rows 23-24 and prints the text at row 23, column 0; the cursor stays after it.
void show_message(Console& con, std::string_view text);
void show_wait(Console& con, int on);
// The cells of rows 0-22, saved and put back around a help screen.
struct WorkAreaCopy {
  std::array<std::uint8_t, (kWorkAreaLastRow + 1) * kBytesPerRow> cells{};
};
void save_work_area(Console& con, WorkAreaCopy& copy);
void restore_work_area(Console& con, const WorkAreaCopy& copy);

// Standard reports, each ending with the message rows blanked.
void report_no_file_open(Console& con);
void report_file_not_opened(Console& con);
void report_output_file_unopened(Console& con);

}  // namespace fylo::console
