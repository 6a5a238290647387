// The menu bar: option words on row 23, the highlighted word's description
// on row 24; returns the chosen word's first letter or 27 for Esc.
#pragma once

#include <span>
#include <string_view>

#include "console/console.h"

namespace fylo::console {

// options: the words separated by blanks, ending with a blank;
// descriptions: one for each word, in order; help: what F1 shows, for the
// menus that have a help screen (it leaves rows 23 and 24 to the menu).
struct MenuTable {
  std::string_view options;
  std::span<const std::string_view> descriptions;
  void (*help)(Console&) = nullptr;
};

inline constexpr int kMaxMenuWords = 15;

int menu_bar(Console& con, const MenuTable& table, int initial_option, int row, int column);

}  // namespace fylo::console
