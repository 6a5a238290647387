// The notice that stands in for the screen while the terminal is smaller
// than the 80 x 25 cells of the PC screen.
#pragma once

#include <string>
#include <vector>

namespace fylo::console {

// The notice for a terminal of columns x rows: what is needed, the size it
// has and how to leave, wrapped at word boundaries to the width; a word
// wider than the terminal is cut. Rows past the terminal's last are dropped.
std::vector<std::string> size_notice(int columns, int rows);

}  // namespace fylo::console
