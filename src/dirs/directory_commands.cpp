// Files > Directory: Change, Make or Remove, one command a call; only Esc at
// the path brings the menu back.
#include <array>

#include "console/input_field.h"
#include "console/menu_bar.h"
#include "console/messages.h"
#include "console/prompts.h"
#include "dirs/directory_path.h"
#include "dirs/dirs.h"

namespace fylo::dirs {
namespace {

using namespace fylo::console;

constexpr int kCurrentRow = 22;
constexpr int kPathLastIndex = 60;

// The order is fixed by the indexes in description(): Change 0, Make 1, Remove 2.
constexpr std::array<std::string_view, 3> kDescriptions{
    "Change current directory ",
    "Make a new directory ",
    "Remove a directory ",
};
constexpr MenuTable kDirectoryMenu{"Change  Make  Remove ", kDescriptions};

std::string_view description(int choice) {
  return kDescriptions[choice == 'C' ? 0 : choice == 'M' ? 1 : 2];
}

void show_current_directory(Console& con, const DirectoryState& state) {
  // The whole row is blanked first, or a shorter path would leave the tail of a longer one behind
  // it.
  clear_region(con, kCurrentRow, 0, kCurrentRow, kColumns - 1);
  con.set_cursor(kCurrentRow, 0);
  con.print("Current Dir: ");
  con.print(state.current_text);
}

// The path typed for the chosen command; empty after Esc.
std::string ask_path(Console& con, int choice) {
  // A rejected path starts the question over with an empty field; only a valid path or Esc leaves
  // the loop.
  for (;;) {
    clear_message_area(con);
    con.set_cursor(kPromptRow, 0);
    con.print(description(choice));
    con.print("  Type drive and path (e.g. a:\\ or b:\\level1)");
    con.set_cursor(kMessageRow, 0);
    con.print("Directory: ");
    std::array<char, kPathLastIndex + 3> typed{};
    // Empty can stand for Esc because valid_directory_path rejects an empty path, so no typed
    // answer is mistaken for it.
    if (input_field(con, kPathLastIndex, "NM T456789", typed) == key::kEsc) return {};
    const std::string path(typed.data());
    if (valid_directory_path(path)) return path;
    write_text(con, kPromptRow, 0, con.colors.attr_reverse, kColumns - 1, "Invalid directory path! ");
    // The message fills columns 0 to 23, so the wait at 28 leaves it readable.
    wait_for_enter_at(con, kPromptRow, 28, con.colors.attr_reverse);
  }
}

// Gives 0 on success. Any choice other than C or M removes the directory, so Esc must be filtered
// out before this call.
int carry_out(FileSystem& fs, int choice, const std::string& path) {
  if (choice == 'C') return fs.change_directory(path);
  if (choice == 'M') return fs.make_directory(path);
  return fs.remove_directory(path);
}

}  // namespace

void directory_commands(Console& con, FileSystem& fs, DirectoryState& state) {
  for (;;) {
    show_current_directory(con, state);
    const int choice = menu_bar(con, kDirectoryMenu, 0, kMessageRow, 0);
    if (choice == key::kEsc) break;
    const std::string path = ask_path(con, choice);
    // Back to the menu with nothing carried out and the current directory drawn again.
    if (path.empty()) continue;
    con.set_cursor(8, 0);
    // Every failure is reported, so that the directory text never names a
    // directory that Fylo is not in.
    if (carry_out(fs, choice, path) != 0) {
      con.beep();
      write_text(con, kPromptRow, 0, con.colors.attr_reverse, kColumns - 1,
                 "Error in directory command.");
      wait_for_enter_at(con, kPromptRow, 32, con.colors.attr_reverse);
    } else if (choice == 'C') {
      // Set only after a successful change, and cut for display: a 61-character path keeps its
      // first 59, which with the 13 of "Current Dir: " end at column 71. The file system was given
      // the full path.
      state.current_text = path.substr(0, kCurrentTextLength);
    }
    // Reached after failure as well as success, so a failed command is not offered again.
    break;
  }
  clear_region(con, kCurrentRow, 0, kCurrentRow, kColumns - 1);
  clear_message_area(con);
}

}  // namespace fylo::dirs
