// The title screen shown once at start-up.
#pragma once

#include <array>
#include <string_view>

#include "console/console.h"

namespace fylo::app {

inline constexpr int kBannerLines = 12;
inline constexpr int kBannerWidth = 52;

// The banner's drawing codes become the PC's block graphics:
// '*' lower half, '|' right half, '!' left half, '+' upper half, '#' full block.
std::array<std::string, kBannerLines> banner_cells();

// Shows the banner, name and version line and waits for one key.
void show_title_screen(console::Console& con);

}  // namespace fylo::app
