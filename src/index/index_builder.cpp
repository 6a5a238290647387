// Building a card file's index from its records.
#include "index/index_builder.h"

#include "console/messages.h"
#include "console/prompts.h"
#include "index/signature.h"
#include "storage/file_selection.h"
#include "storage/open_file_list.h"
#include "storage/source_header_format.h"

namespace fylo::index {
namespace {

using namespace fylo::console;
using storage::kEscape;

constexpr int kCounterColumn = 21;

void show_record_number(Console& con, std::int32_t n) {
  con.set_cursor(kMessageRow, kCounterColumn);
  con.print_f("%ld", static_cast<long>(n));
}

int index_fixed_records(storage::CardFiles& files, int s) {
  Console& con = files.console();
  const std::int32_t count = files.record_count(s);
  for (std::int32_t n = 1; n <= count; ++n) {
    files.read_record(s, n);
    show_record_number(con, n);
    if (write_signature(files, s, n) < 0) return -1;
  }
  return 1;
}

int index_vlr_records(storage::CardFiles& files, int s) {
  Console& con = files.console();
  storage::FileSlot& slot = files.slot(s);
  files.end_of_file_flag = 'N';
  if (files.append_index_block(s) < 0) return -1;
  std::int64_t position = storage::header::kSize;
  for (std::int32_t n = 1;; ++n, position = -1) {
    const int length = files.read_vlr_sequential(s, position);
    if (files.end_of_file_flag != 'N') break;
    const int p = n % slot.records_per_block;
    show_record_number(con, n);
    std::int32_t number = n;
    if (files.read_index_block(s, number, 'A') < 0) return -1;
    slot.set_place(p, static_cast<std::int32_t>(files.sequential_position), length);
    if (files.write_index_block(s, n) < 0 || write_signature(files, s, n) < 0) return -1;
  }
  files.recount_records(s);
  return 1;
}

}  // namespace

int build_index(storage::CardFiles& files, storage::FileCommands& commands, int s) {
  Console& con = files.console();
  storage::FileSlot& slot = files.slot(s);
  // The slot's own name decides whether it may have an index, not whatever
  // name was typed last at Files Open; the index goes beside the source file
  // even when the current directory has changed since it was opened.
  storage::NameBuffer& name = commands.name_buffer();
  name.kind = storage::extension_kind(slot.name());
  name.name = slot.source_path;

  slot.index = File{};
  slot.index_status = 'N';
  slot.cached_block = -1;
  slot.memory_first = slot.memory_last = 0;
  int result = -1;
  if (commands.open_index_file('B', s) < 0) {
    show_message(con, "Error creating index file! ");
    wait_for_enter(con);
    clear_message_area(con);
  } else if (files.write_header('M', s) >= 0 && files.read_header(s, 'I') >= 0) {
    clear_to_end_of_line(con, kMessageRow, 0);
    con.set_cursor(kMessageRow, 0);
    con.print("Indexing Record:");
    result = slot.file_type == storage::file_type::kVlr ? index_vlr_records(files, s)
                                                        : index_fixed_records(files, s);
    clear_message_area(con);
  }
  storage::show_open_files(files);
  return result;
}

void index_file_command(storage::CardFiles& files, storage::FileCommands& commands, int f) {
  Console& con = files.console();
  if (storage::only_open_file(files) == 0) return;
  for (;;) {
    const int s = storage::choose_file(files, f, "to be indexed");
    if (s == kEscape) return;
    storage::FileSlot& slot = files.slot(s);
    if (slot.file_type > storage::file_type::kVlr) {
      clear_to_end_of_line(con, kPromptRow, 0);
      con.set_cursor(kPromptRow, 0);
      con.print("You can only index Fylo files!  ");
      wait_for_enter(con);
      clear_message_area(con);
      return;
    }
    const int current = slot.indexed() ? storage::index_density(slot.strings_per_record) : 1;
    clear_to_end_of_line(con, kPromptRow, 0);
    con.set_cursor(kPromptRow, 0);
    con.print("Index Density (1 - 5): ");
    const int density = ask_key_in_range(con, '1', '5', '0' + current, 0, '0', kEscape);
    if (density == kEscape) {
      // With one file open the file question would be skipped and the
      // density asked again for ever: Esc leaves instead.
      clear_message_area(con);
      if (storage::only_open_file(files) > 0) return;
      f = -1;
      continue;
    }
    slot.set_strings_per_record(1 << (density - 1));
    build_index(files, commands, s);
    return;
  }
}

}  // namespace fylo::index
