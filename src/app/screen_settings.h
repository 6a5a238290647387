// Utilities > Screen: slow display and the colours of the whole program.
#pragma once

#include "console/console.h"

namespace fylo::app {

// The choices in force for the rest of the run; never saved.
struct ScreenSettings {
  char slow_display = 'N';
  int background = 0;  // A, Black
  int foreground = 7;  // H, White
};

// The attributes that a background and foreground code give.
console::Colors colors_for(int background, int foreground);

void screen_settings(console::Console& con, ScreenSettings& settings);

}  // namespace fylo::app
