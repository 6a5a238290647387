// The Status and Memory commands.
#include "files/file_status.h"

#include "console/messages.h"
#include "console/prompts.h"
#include "files/file_commands.h"
#include "files/file_selection.h"
#include "files/open_file_list.h"

namespace fylo::files {

using namespace fylo::storage;
namespace {

using namespace fylo::console;

// Shows the figures of open files and loads file 1's index into the memory area that the card
// files share. The status display works in rounds of choosing a slot, clearing the rows and
// printing, with the old figures left on screen while the next file is asked for. The index load
// first empties the slot's memory range and sets it again only after a successful read.
void clear_status_rows(Console& con) { clear_region(con, 8, 0, kWorkAreaLastRow, kColumns - 1); }

}  // namespace

void show_file_status(Console& con, CardFiles& files) {
  clear_status_rows(con);
  for (;;) {
    const int s = choose_file(con, files, -1, "for status display.  Press <Esc> to quit.");
    clear_status_rows(con);
    if (s == kEscape) {
      clear_message_area(con);
      return;
    }
    FileSlot& slot = files.slot(s);
    con.set_cursor(9, 0);
    print_file_name(con, files, s);
    con.set_cursor(11, 0);
    if (slot.indexed())
      con.print_f("Index density: %d (%d signature string(s) per record) ",
                  index_density(slot.strings_per_record), slot.strings_per_record);
    else
      con.print("Not indexed");
    con.set_cursor(12, 0);
    con.print_f("Source file size: %ld", static_cast<long>(slot.source.size()));
    con.set_cursor(15, 0);
    if (slot.file_type == file_type::kVlr) {
      con.print_f("Number of unused bytes: %ld", static_cast<long>(slot.unused_bytes));
      con.set_cursor(16, 0);
      con.print_f("Minimum record size: %d", slot.record_size);
    }
    // The two codes are printed in decimal: 13:13 for a double carriage return, 13:0 for a single
    // one.
    if (slot.is_foreign()) con.print_f("Record delimiter: %d:%d ", slot.delimiter[0], slot.delimiter[1]);
    // With several files open the next round's question keeps the figures on screen. With one file
    // choose_file would return it at once without asking, so a key is awaited here instead.
    if (only_open_file(files) == -1) continue;
    clear_message_area(con);
    wait_for_any_key_at(con, kPromptRow, 0, con.colors.attr_reverse);
    clear_status_rows(con);
    return;
  }
}

int load_index_to_memory(Console& con, CardFiles& files) {
  FileSlot& slot = files.slot(1);
  if (!slot.is_open()) {
    show_message(con, "File 1 not open!  ");
    wait_for_enter(con);
    clear_message_area(con);
    return -1;
  }
  // Emptied before the checks and the read, so that a load that fails leaves no old block range in
  // force.
  slot.memory_first = slot.memory_last = 0;
  if (!slot.indexed()) {
    show_message(con, "File 1 is not indexed!  ");
    wait_for_enter(con);
    clear_message_area(con);
    return -1;
  }
  show_message(con, "Loading index of ");
  con.set_cursor(kMessageRow, 17);
  print_file_name(con, files, 1);
  con.set_cursor(8, 0);
  // At most kMemoryIndexFill bytes are read, so a larger index is loaded only in part.
  const auto area = std::span(files.memory_index).first(kMemoryIndexFill);
  const std::int64_t got = slot.index.seek(0) < 0 ? -1 : slot.index.read(area);
  if (got < 0) return -1;
  // Only whole blocks count: 10752 bytes in blocks of 1024 give 10 blocks, so last is 9. Block 0
  // stays outside the memory range, and less than one block gives -1.
  const std::int32_t last = static_cast<std::int32_t>(got / slot.block_size) - 1;
  if (last >= 1) {
    slot.memory_first = 1;
    slot.memory_last = last;
  }
  return last;
}

}  // namespace fylo::files
