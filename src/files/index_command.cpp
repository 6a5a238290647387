// The Index command: the density asked, the index built beside the old one.
#include "files/index_command.h"

#include "console/messages.h"
#include "console/prompts.h"
#include "files/card_file.h"
#include "files/file_selection.h"
#include "files/files_messages.h"
#include "files/open_file_list.h"
#include "files/show_failure.h"

namespace fylo::files {
namespace {

using namespace fylo::console;
using namespace fylo::storage;

constexpr int kCounterColumn = 21;

}  // namespace

Status build_index(FileCommands& commands, int s, int strings_per_record) {
  Console& con = commands.console();
  CardFiles& files = commands.files();
  // The slot's own name decides whether it may have an index, not whatever
  // name was typed last at Files Open; the index goes beside the source file
  // even when the current directory has changed since it was opened.
  NameBuffer& name = commands.name_buffer();
  name.kind = extension_kind(files.slot(s).name());
  name.name = files.slot(s).source_path;
  IndexProgress progress;
  progress.started = [&con] {
    clear_to_end_of_line(con, kMessageRow, 0);
    con.set_cursor(kMessageRow, 0);
    con.print("Indexing Record:");
  };
  // The counter reaches the screen a few times a second, and SIGTERM stops
  // the work at the next record: the new index is then dropped.
  progress.record = [&con](std::int32_t n) {
    con.set_cursor(kMessageRow, kCounterColumn);
    con.print_f("%ld", static_cast<long>(n));
    return con.keep_going();
  };
  progress.finished = [&con] { clear_message_area(con); };
  const Status built = rebuild_index(files, commands.file_system(), s, strings_per_record, progress);
  show_failure(con, built);
  show_open_files(con, files);
  return built;
}

void index_file_command(FileCommands& commands, int f) {
  Console& con = commands.console();
  CardFiles& files = commands.files();
  if (only_open_file(files) == 0) return;
  for (;;) {
    const int s = choose_file(con, files, f, "to be indexed");
    if (s == kEscape) return;
    FileSlot& slot = files.slot(s);
    if (slot.file_type > file_type::kVlr) {
      clear_to_end_of_line(con, kPromptRow, 0);
      con.set_cursor(kPromptRow, 0);
      con.print("You can only index Fylo files!  ");
      wait_for_enter(con);
      clear_message_area(con);
      return;
    }
    if (slot.read_only) {
      show_failure(con, Status(Failure::kWrite, message::kReadOnlyNotIndexed, std::string(slot.name())));
      return;
    }
    const int current = slot.indexed() ? index_density(slot.strings_per_record) : 1;
    clear_to_end_of_line(con, kPromptRow, 0);
    con.set_cursor(kPromptRow, 0);
    con.print("Index Density (1 - 5): ");
    const int density = ask_key_in_range(con, '1', '5', '0' + current, 0, '0', kEscape);
    if (density == kEscape) {
      // With one file open the file question would be skipped and the
      // density asked again for ever: Esc leaves instead.
      clear_message_area(con);
      if (only_open_file(files) > 0) return;
      f = -1;
      continue;
    }
    (void)build_index(commands, s, 1 << (density - 1));
    return;
  }
}

}  // namespace fylo::files
