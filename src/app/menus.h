// The menu tables of the main program.
#pragma once

#include <array>
#include <string_view>

#include "console/menu_bar.h"

namespace fylo::app {

// Pairs each menu's line of option words with one description per word, in the same order.
// Application passes a table to menu_bar and switches on the capital initial of the chosen word,
// so the initials within a menu must differ and a renamed option needs its case label changed as
// well.
inline constexpr std::array<std::string_view, 6> kMainDescriptions{
    "Edit file",
    "Search file",
    "Print  Form  Sheet  Direct  Codes  Hardware  Top",
    "Open  Close  Records  List  Directory  Index  Fields  Memory  Status",
    "Set Fylo parameters (e.g. screen color)",
    "Quit Fylo",
};
inline constexpr console::MenuTable kMainMenu{"Edit  Search  Print  Files  Utilities  Quit ",
                                              kMainDescriptions};

// Follows the word order of kFilesMenu, not the order of the cases in files_menu.
inline constexpr std::array<std::string_view, 9> kFilesDescriptions{
    "Open file",
    "Close file",
    "Copy, Move or Erase records (sort option)",
    "List of files in directory",
    "Change current directory",
    "Index (or re-index) a Fylo file",
    "Specify fields to copy to another file",
    "Load index into memory",
    "Display status information on open files",
};
inline constexpr console::MenuTable kFilesMenu{
    "Open  Close  Records  List  Directory  Index  Fields  Memory  Status ", kFilesDescriptions};

inline constexpr std::array<std::string_view, 2> kUtilitiesDescriptions{
    "Screen display utilities",
    "Reference Manager",
};
inline constexpr console::MenuTable kUtilitiesMenu{"Screen  Reference ", kUtilitiesDescriptions};

inline constexpr std::array<std::string_view, 2> kQuitDescriptions{
    "Do not quit; continue Fylo ",
    "Quit Fylo ",
};
// quit_menu leaves only on Y, so No and Esc both go back to the main menu.
inline constexpr console::MenuTable kQuitMenu{"No  Yes ", kQuitDescriptions};

}  // namespace fylo::app
