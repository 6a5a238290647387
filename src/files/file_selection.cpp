// Choosing among the open files.
#include "files/file_selection.h"

#include "console/messages.h"
#include "console/prompts.h"

namespace fylo::files {

using namespace fylo::storage;
namespace {
// Settles which open slot a command is to work on. Scans of the user slots come first and decide
// whether a question is needed; when it is, a key is read again and again until it names an open
// slot or is Esc. The slots themselves are only looked at, not changed.
constexpr int kNameColumn = 6;  // after "File: "
}

int only_open_file(CardFiles& files) {
  int found = 0;
  for (int k = kFirstUserFile; k <= kLastUserFile; ++k) {
    if (!files.slot(k).is_open()) continue;
    // A second open slot ends the scan: with files 2 and 4 open, found is 2 when 4 is reached, and
    // the result is -1.
    if (found != 0) return -1;
    found = k;
  }
  return found;
}

int first_open_file(CardFiles& files) {
  for (int k = kFirstUserFile; k <= kLastUserFile; ++k)
    if (files.slot(k).is_open()) return k;
  return 0;
}

int choose_file(console::Console& con, CardFiles& files, int f, std::string_view purpose) {
  if (f >= 0 && f < kFileSlots) return files.slot(f).is_open() ? f : kEscape;
  const int only = only_open_file(files);
  if (only == 0) return kEscape;
  if (only > 0 && f < 0) return only;
  const int default_file = first_open_file(files);
  console::show_message(con, "File: ");
  con.set_cursor(console::kPromptRow, 0);
  con.print("Enter number of file ");
  con.print(purpose);
  con.set_cursor(console::kMessageRow, kNameColumn);
  for (;;) {
    const int k = console::ask_key_in_range(con, '1', '0' + kLastUserFile, '0' + default_file, 0, '0', kEscape);
    if (k == kEscape) return kEscape;
    if (files.slot(k).is_open()) return k;
  }
}

int pick_open_file(console::Console& con, CardFiles& files, bool allow_zero) {
  // The lowest key is also the default, so without allow_zero the default is file 1, and the loop
  // asks again if that slot is closed.
  const int lowest = allow_zero ? '0' : '1';
  for (;;) {
    const int k = console::ask_key_in_range(con, lowest, '0' + kLastUserFile, lowest, 0, '0', kEscape);
    if (k == kEscape) return kEscape;
    if (k == 0 && allow_zero) return 0;
    if (k >= kFirstUserFile && files.slot(k).is_open()) return k;
  }
}

}  // namespace fylo::files
