// The Index command: the density asked, the index built beside the old one.
#include "files/index_command.h"

#include <cstdio>

#include "console/messages.h"
#include "console/prompts.h"
#include "files/file_selection.h"
#include "files/files_messages.h"
#include "files/open_file_list.h"
#include "files/show_failure.h"
#include "index/index_builder.h"
#include "storage/storage_messages.h"

namespace fylo::files {
namespace {

using namespace fylo::console;
using namespace fylo::storage;

constexpr int kCounterColumn = 21;

// The slot's index state, put back when a new index could not be built.
struct IndexState {
  char index_status;
  int strings_per_record;
  int block_size;
  std::size_t length_table, signature_area;
};

IndexState index_state(const FileSlot& s) {
  return {s.index_status, s.strings_per_record, s.block_size, s.length_table, s.signature_area};
}

void restore(FileSlot& s, const IndexState& state) {
  s.index_status = state.index_status;
  s.set_strings_per_record(state.strings_per_record);
  s.block_size = state.block_size;
  s.length_table = state.length_table;
  s.signature_area = state.signature_area;
  s.cached_block = -1;
}

// Builds the index into the file at path; the slot then holds it.
Status build_into(FileCommands& commands, int s, const std::string& path) {
  Console& con = commands.console();
  CardFiles& files = commands.files();
  FileSlot& slot = files.slot(s);
  slot.index = commands.file_system().create_path(path);
  if (!slot.index.is_open())
    return Status(Failure::kOpen, message::kIndexNotCreated, std::string(slot.name()), slot.index.error());
  // Held as the index of an open card file is (see open_index_file).
  if (!slot.index.try_lock())
    return Status(Failure::kOpen, message::kIndexInUse, std::string(slot.name()), slot.index.error());
  if (Status written = files.write_header('M', s); !written.ok()) return written;
  if (ReadResult h = files.read_header(s, 'I'); !h.ok()) return std::move(h.status);
  clear_to_end_of_line(con, kMessageRow, 0);
  con.set_cursor(kMessageRow, 0);
  con.print("Indexing Record:");
  // The counter reaches the screen a few times a second, and SIGTERM
  // stops the work at the next record: the new index is then dropped.
  Status indexed = index::index_records(files, s, [&con](std::int32_t n) {
    con.set_cursor(kMessageRow, kCounterColumn);
    con.print_f("%ld", static_cast<long>(n));
    return con.keep_going();
  });
  clear_message_area(con);
  if (indexed.ok() && slot.index.sync() != 0)
    return file_failure(slot, slot.index, Failure::kSync, storage::message::kIndexBlockNotStored);
  return indexed;
}

}  // namespace

Status build_index(FileCommands& commands, int s, int strings_per_record) {
  Console& con = commands.console();
  CardFiles& files = commands.files();
  FileSlot& slot = files.slot(s);
  // The slot's own name decides whether it may have an index, not whatever
  // name was typed last at Files Open; the index goes beside the source file
  // even when the current directory has changed since it was opened.
  NameBuffer& name = commands.name_buffer();
  name.kind = extension_kind(slot.name());
  name.name = slot.source_path;

  const std::string index_name = index_file_name(name);
  const std::string path = index_name.empty() ? std::string{} : commands.file_system().resolve(index_name);
  const IndexState old = index_state(slot);
  slot.index = File{};
  slot.index_status = 'N';
  slot.cached_block = -1;
  slot.memory_first = slot.memory_last = 0;
  Status built;
  if (path.empty()) {
    built = Status(Failure::kOpen, message::kIndexNotCreated, std::string(slot.name()));
  } else {
    const console::FileSystem& fs = commands.file_system();
    slot.set_strings_per_record(strings_per_record);
    const std::string new_path = path + std::string(kNewIndexSuffix);
    // Held while building: an index that another open card file of the same
    // base name holds is not replaced under it.
    File guard = fs.open_path(path);
    if (guard.is_open() && !guard.try_lock())
      built = Status(Failure::kOpen, message::kIndexInUse, std::string(slot.name()));
    else
      built = build_into(commands, s, new_path);
    const bool beside = !(built.kind() == Failure::kOpen && built.message() == message::kIndexNotCreated);
    guard.close();  // the index the slot takes is locked by its own handle
    // A directory that takes no new file: the index is built in its place.
    if (!beside) built = build_into(commands, s, path);
    // The new index is complete and on the disk: only now does it replace
    // the old one, and the directory is committed so that the rename lasts.
    if (built.ok() && beside)
      if (const int error = fs.replace_path(new_path, path); error != 0)
        built = Status(Failure::kWrite, message::kIndexNotCreated, std::string(slot.name()), error);
    if (!built.ok()) {
      slot.index = File{};
      restore(slot, old);
      if (beside) {
        (void)fs.remove_path(new_path);
        if (old.index_status == 'S') {
          slot.index = fs.open_path(path);
          if (slot.index.is_open() && !slot.index.try_lock()) slot.index = File{};
        }
      }
      if (!slot.index.is_open()) slot.index_status = 'N';
      (void)files.recount_records(s);
    }
  }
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
