// The key-entry screen.
#include "search/key_entry.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "console/input_field.h"
#include "console/messages.h"
#include "editor/help_screens.h"
#include "search/search_options.h"
#include "files/open_file_list.h"

namespace fylo::search {
namespace {

using console::Console;
namespace key = console::key;

constexpr std::uint8_t kRuleCharacter = 196;
constexpr std::uint8_t kDownArrow = 25;
constexpr std::uint8_t kUpArrow = 24;
// Ends on Enter and Esc, and on Up, Down and F1 to F4 (scan codes 72, 80,
// 59-62 written as the characters of those codes).
constexpr std::string_view kKeyFieldDescriptor = "OM T456789HP;<=>";
constexpr int kKeyFieldLastIndex = static_cast<int>(kKeyLength) - 1;

// The arrow hint appears only when there are field lines, since with Global alone Up and Down have
// nowhere to go.
std::string key_help_line(bool with_fields) {
  std::string line = "<F1> Help  <F2> Browse  <F3> Erase keys  <F4> Options  <Esc> Quit ";
  if (with_fields) {
    line += " <";
    line += static_cast<char>(kDownArrow);
    line += static_cast<char>(kUpArrow);
    line += "> field";
  }
  return line;
}

// Repaints everything from a cleared screen, so it can follow a help or options screen. It leaves
// the cursor anywhere; the caller places it in a key line.
void draw_screen(console::Console& con, storage::CardFiles& files, const SearchKeys& keys, int f) {
  console::clear_screen(con);
  con.set_cursor(0, 0);
  con.print("Search:    ");
  files::print_file_name(con, files, f);
  con.set_cursor(1, 0);
  con.write_char_attr(console::kColumns, kRuleCharacter, con.colors.attr_normal);
  show_key_table(con, files, keys, f);
  console::show_message(con, "Type search key(s) and press <Enter>");
  console::write_text(con, console::kPromptRow, 0, con.colors.attr_reverse, console::kColumns - 1,
                      key_help_line(field_lines_of(files.slot(f)) > 0));
}

}  // namespace

// The count leaves out the Global line, so it is also the index of the last line in use. A
// negative field count gives 0, which leaves only Global.
int field_lines_of(const storage::FileSlot& slot) { return std::clamp(slot.number_of_fields, 0, kMaxFieldLines); }

void show_key_table(console::Console& con, storage::CardFiles& files, const SearchKeys& keys, int f) {
  const storage::FileSlot& slot = files.slot(f);
  const std::uint8_t attr = con.colors.attr_normal;
  console::write_text(con, 2, 0, attr, console::kColumns - 1, "Field      Search key");
  const int lines = field_lines_of(slot);
  for (int i = 0; i <= lines; ++i) {
    const int row = kKeyTableFirstRow + i;
    const auto& name = slot.fields.names[static_cast<std::size_t>(i)];
    // A name may fill its array without a closing NUL, so its length is bounded by the array size.
    const std::string_view label =
        i == kGlobalLine ? std::string_view("Global") : std::string_view(name.data(), strnlen(name.data(), name.size()));
    // Labels are cut to 10 characters, which keeps column 10 free between the label and the key
    // text at column 11.
    console::write_text(con, row, 0, attr, kKeyColumn - 1, label.substr(0, kKeyColumn - 1));
    console::write_text(con, row, kKeyColumn, attr, console::kColumns - 1, keys.text(i));
  }
}

// The outer loop repaints and the inner one edits a line at a time, directly in state.keys. Typed
// text therefore survives repaints, moves between lines and Esc.
int enter_search_keys(console::Console& con, storage::CardFiles& files, SearchState& state, int f) {
  SearchKeys& keys = state.keys;
  const int last_line = field_lines_of(files.slot(f));
  // The lines are edited as typed; a parse left over from a pass ended
  // without its restore must not show its NULs here.
  keys.restore_key_operators();
  for (;;) {
    draw_screen(con, files, keys, f);
    // Set again on each repaint, so a browse choice left in the state by an earlier visit doesn't
    // carry over; only F2 changes it, just before returning.
    state.search_or_browse = pass_kind::kSearch;
    int line = kGlobalLine;
    bool redraw = false;
    while (!redraw) {
      con.set_cursor(kKeyTableFirstRow + line, kKeyColumn);
      const int ended = console::input_field(con, kKeyFieldLastIndex, kKeyFieldDescriptor, keys.line(line));
      switch (ended) {
        case key::kEnter:
          // Parsing waits for Enter and covers the lines up to last_line. It alters the key texts
          // in place, which is why the next entry restores them first.
          keys.parse_search_keys(last_line);
          return entry_result::kKeysEntered;
        case key::kEsc:
          return entry_result::kQuit;
        case key::kF1:
          editor::show_search_help(con);
          redraw = true;
          break;
        case key::kF2:
          state.search_or_browse = pass_kind::kBrowse;
          return entry_result::kBrowse;
        case key::kF3:
          keys.erase_all();
          redraw = true;
          break;
        case key::kF4:
          search_options(con, files, state.options);
          redraw = true;
          break;
        case key::kUp:
          line = line == kGlobalLine ? last_line : line - 1;
          break;
        // Any ending key without its own case lands here, so a key added to kKeyFieldDescriptor
        // needs a case or it acts as Down.
        default:  // Down
          line = line == last_line ? kGlobalLine : line + 1;
          break;
      }
    }
  }
}

}  // namespace fylo::search
