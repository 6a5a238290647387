// The screen settings dialog.
#include "app/screen_settings.h"

#include <array>
#include <string_view>

#include "console/messages.h"
#include "console/prompts.h"

namespace fylo::app {
namespace {

using namespace fylo::console;

// Asks for slow display, background and foreground in turn, as a small state machine in which Esc
// steps back one question. The answers stay in local variables until all three are accepted; only
// then are they copied to the settings and the console, so leaving early changes neither.
// colors_for turns the two colour codes into the attribute bytes that the rest of the program
// draws with.
constexpr std::array<std::string_view, 16> kColorTexts{
    "A  Black",      "B  Blue",         "C  Green",       "D  Cyan",
    "E  Red",        "F  Magenta",      "G  Brown",       "H  White",
    "I  Gray",       "J  Light Blue",   "K  Light Green", "L  Light Cyan",
    "M  Light Red",  "N  Light Magenta", "O  Yellow",     "P  White (High Intensity)",
};
// Each answer cell lies one space after its question's colon in the message text, so these columns
// must move with that text.
constexpr int kSlowColumn = 20, kBackgroundColumn = 45, kForegroundColumn = 70;
constexpr std::uint8_t kBlink = 0x80;

void prompt_line(Console& con, std::string_view text) {
  write_text(con, kPromptRow, 0, con.colors.attr_reverse, kColumns - 1, text);
}

}  // namespace

// The background goes in the high four bits and the foreground in the low four; reverse swaps
// them. Background 0 and foreground 7 give normal 0x07, reverse 0x70 and, with the blink bit,
// 0xF0.
Colors colors_for(int background, int foreground) {
  const auto normal = static_cast<std::uint8_t>(background * 16 + foreground);
  const auto reverse = static_cast<std::uint8_t>(foreground * 16 + background);
  return Colors{normal, reverse, normal, reverse, static_cast<std::uint8_t>(reverse | kBlink)};
}

void screen_settings(Console& con, ScreenSettings& settings) {
  clear_work_area(con);
  write_text(con, 0, 2, con.colors.attr_normal, 0, "CODE  COLOR");
  for (int i = 0; i < 16; ++i) write_text(con, 2 + i, 4, con.colors.attr_normal, 0, kColorTexts[i]);
  show_message(con, "Slow display (Y/N):        Background color:        Foreground color: ");
  const auto letter = [](int code) { return static_cast<std::uint8_t>('A' + code); };
  con.set_cursor(kMessageRow, kSlowColumn);
  con.put_char(static_cast<std::uint8_t>(settings.slow_display));
  con.set_cursor(kMessageRow, kBackgroundColumn);
  con.put_char(letter(settings.background));
  con.set_cursor(kMessageRow, kForegroundColumn);
  con.put_char(letter(settings.foreground));

  int slow_default = settings.slow_display;
  // Step 3 asks for slow display, 4 for the background and 5 for the foreground.
  int step = 3, slow = 0, background = 0, foreground = 0;
  for (;;) {
    if (step == 3) {
      prompt_line(con, "Slow display reduces screen noise");
      // The field shows what Enter answers, also when the question is
      // asked again.
      con.set_cursor(kMessageRow, kSlowColumn);
      // write_char leaves the cursor in place, so the answer is typed over the default shown.
      con.write_char(1, static_cast<std::uint8_t>(slow_default));
      slow = ask_yes_no_default(con, slow_default, 'D', 1);
      if (slow == key::kEsc) return;
      step = 4;
    } else if (step == 4) {
      prompt_line(con, "Background codes: (A - H) ");
      con.set_cursor(kMessageRow, kBackgroundColumn);
      // Stopping at H keeps the background code at 7 or less, so the normal attribute is at most 7
      // * 16 + 15 = 127 and its blink bit stays clear.
      background = ask_key_in_range(con, 'A', 'H', letter(settings.background), 'U', 'A', key::kEsc);
      if (background == key::kEsc) slow_default = slow;  // the answer on the screen
      step = background == key::kEsc ? 3 : 5;
    } else {
      prompt_line(con, "Foreground codes: (A - P) ");
      con.set_cursor(kMessageRow, kForegroundColumn);
      foreground = ask_key_in_range(con, 'A', 'P', letter(settings.foreground), 'U', 'A', key::kEsc);
      if (foreground == key::kEsc) {
        step = 4;
      } else if (foreground == background) {
        write_text(con, kPromptRow, 0, con.colors.attr_normal, kColumns - 1, "");
        con.set_cursor(kPromptRow, 0);
        con.print("Background cannot be the same as foreground! ");
        wait_for_enter(con);
        // Equal colours would make text invisible, so the questions start again, with the slow
        // display answer just given as the default.
        slow_default = slow;
        step = 3;
      } else {
        break;
      }
    }
  }
  settings.slow_display = static_cast<char>(slow);
  settings.background = background;
  settings.foreground = foreground;
  // From here on write_cells takes the slower BIOS path if this is 'Y'.
  con.slow_display = settings.slow_display;
  con.colors = colors_for(background, foreground);
  // The indicator cells hold a copy of the reverse attribute and must be rebuilt after the colours
  // change.
  con.color_lock_indicators();
  clear_screen(con);
}

}  // namespace fylo::app
