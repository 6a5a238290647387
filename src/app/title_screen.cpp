// The title screen: the product name in block letters.
#include "app/title_screen.h"

#include "console/messages.h"

namespace fylo::app {
namespace {

// Draws the start-up banner from lines of plain drawing codes and waits for a key. banner_cells
// translates the codes into screen bytes without touching the console; show_title_screen places
// the result, centres the name below it and prints the version line on the prompt row.
constexpr int kBannerRow = 2;
constexpr int kBannerColumn = 16;
// The banner's 12 lines fill rows 2 to 13, which leaves row 14 blank above the name.
constexpr int kNameRow = 15;
constexpr std::size_t kCodedColumns = 65;  // no more of a line is looked at

constexpr std::array<std::string_view, kBannerLines> kBanner{
    "  **********  ***      ***  ***           ********  ",
    "  ##########   ###    ###   ###         ##########  ",
    "  ###           ###  ###    ###        ####    #### ",
    "  ###            ######     ###        ###      ### ",
    "  ########        ####      ###        ###      ### ",
    "  ########         ##       ###        ###      ### ",
    "  ###              ##       ###        ###      ### ",
    "  ###              ##       ###        ####    #### ",
    "  ###              ##       ##########  ##########  ",
    "  +++              ++       ++++++++++    ++++++    ",
    "                                                    ",
    "  ************************************************  ",
};
constexpr std::string_view kName = "Fylo - the card file database";
constexpr std::string_view kVersionLine =
    "Fylo 1.0 for Linux terminals.                        Press any key to continue.";

// Characters without a drawing code, such as the spaces between letters, pass through unchanged.
std::uint8_t block_graphic(char c) {
  switch (c) {
    case '*': return 0xDC;
    case '|': return 0xDE;
    case '!': return 0xDD;
    case '+': return 0xDF;
    case '#': return 0xDB;
    default: return static_cast<std::uint8_t>(c);
  }
}

}  // namespace

std::array<std::string, kBannerLines> banner_cells() {
  std::array<std::string, kBannerLines> lines;
  for (int i = 0; i < kBannerLines; ++i) {
    const std::string_view source = kBanner[i].substr(0, kCodedColumns);
    for (char c : source) lines[i].push_back(static_cast<char>(block_graphic(c)));
  }
  return lines;
}

void show_title_screen(console::Console& con) {
  const auto lines = banner_cells();
  for (int i = 0; i < kBannerLines; ++i)
    console::write_text(con, kBannerRow + i, kBannerColumn, con.colors.attr_normal, 0, lines[i]);
  std::string name(kBannerWidth, ' ');
  // The 29 characters of the name in a width of 52 start at (52 - 29) / 2 = 11, leaving 11 blanks
  // before and 12 after.
  name.replace((kBannerWidth - kName.size()) / 2, kName.size(), kName);
  con.set_cursor(kNameRow, kBannerColumn);
  con.print(name);
  con.set_cursor(console::kPromptRow, 0);
  con.print(kVersionLine);
  con.hide_cursor();
  // A function key arrives as 0 followed by a second code; reading both keeps that code from being
  // taken as a later answer.
  if (con.get_key() == 0) con.get_key();
}

}  // namespace fylo::app
