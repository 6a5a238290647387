// Building a card file's index from its records.
#include "index/index_builder.h"

#include <vector>

#include "console/messages.h"
#include "console/prompts.h"
#include "index/signature.h"
#include "storage/file_selection.h"
#include "storage/open_file_list.h"
#include "storage/source_header_format.h"
#include "storage/storage_messages.h"

namespace fylo::index {
namespace {

using namespace fylo::console;
using storage::kEscape;

constexpr int kCounterColumn = 21;

void show_record_number(Console& con, std::int32_t n) {
  con.set_cursor(kMessageRow, kCounterColumn);
  con.print_f("%ld", static_cast<long>(n));
}

// The index blocks made one after another in the slot's block buffer and
// written many at a time: a record's place and signature go straight into
// its block, which is written once, where changing each block on the disk
// for every record made four system calls a record. The file comes out byte
// for byte as the record-by-record writes leave it.
class BlockRun {
 public:
  BlockRun(storage::CardFiles& files, int s) : con_(files.console()), slot_(files.slot(s)) {}

  // Makes the block buffer the block of record n, the blocks before it done.
  bool reach(std::int32_t n) {
    const std::int32_t block = n / slot_.records_per_block + 1;
    while (current_ < block) {
      if (current_ >= 1 && !keep()) return false;
      slot_.clear_block(++current_ == 1);
    }
    return true;
  }
  // Writes what is left; the block buffer stays the cached last block.
  bool finish() {
    if (current_ < 1) return true;
    if (!keep() || !write()) return false;
    slot_.cached_block = current_;
    return true;
  }

 private:
  static constexpr std::size_t kRunBytes = 512 * 1024;

  bool keep() {
    const auto block = std::span(slot_.block).first(static_cast<std::size_t>(slot_.block_size));
    run_.insert(run_.end(), block.begin(), block.end());
    return run_.size() < kRunBytes || write();
  }
  bool write() {
    const std::int64_t offset = static_cast<std::int64_t>(first_) * slot_.block_size;
    if (slot_.index.seek(offset) < 0 || slot_.index.write(run_) != static_cast<std::int64_t>(run_.size())) {
      slot_.cached_block = -1;
      show_message(con_, storage::message::kIndexBlockNotStored);
      wait_for_enter(con_);
      clear_message_area(con_);
      return false;
    }
    first_ += static_cast<std::int32_t>(run_.size() / static_cast<std::size_t>(slot_.block_size));
    run_.clear();
    return true;
  }

  Console& con_;
  storage::FileSlot& slot_;
  std::vector<std::uint8_t> run_;
  std::int32_t first_ = 1;    // the block that starts the run
  std::int32_t current_ = 0;  // the block in the block buffer
};

void add_signature(storage::CardFiles& files, int s, std::int32_t n) {
  storage::FileSlot& slot = files.slot(s);
  // The record's columns of a new block are clear already.
  compute_signature(slot.strings_per_record, (n % slot.records_per_block) * slot.strings_per_record,
                    files.record_buffer(), slot.signature_bytes());
}

int index_fixed_records(storage::CardFiles& files, int s) {
  Console& con = files.console();
  BlockRun blocks(files, s);
  const std::int32_t count = files.record_count(s);
  for (std::int32_t n = 1; n <= count; ++n) {
    files.read_record(s, n);
    show_record_number(con, n);
    if (!blocks.reach(n)) return -1;
    add_signature(files, s, n);
  }
  return blocks.finish() ? 1 : -1;
}

int index_vlr_records(storage::CardFiles& files, int s) {
  Console& con = files.console();
  storage::FileSlot& slot = files.slot(s);
  BlockRun blocks(files, s);
  // Block 1 is there even for no records; where a block holds one record
  // only, so is block 2, record 1's.
  if (!blocks.reach(slot.records_per_block == 1 ? 1 : 0)) return -1;
  files.end_of_file_flag = 'N';
  std::int64_t position = storage::header::kSize;
  for (std::int32_t n = 1;; ++n, position = -1) {
    const int length = files.read_vlr_sequential(s, position);
    if (files.end_of_file_flag != 'N') break;
    show_record_number(con, n);
    if (!blocks.reach(n)) return -1;
    slot.set_place(n % slot.records_per_block, static_cast<std::int32_t>(files.sequential_position), length);
    add_signature(files, s, n);
  }
  if (!blocks.finish()) return -1;
  files.recount_records(s);
  return 1;
}

}  // namespace

int build_index(storage::CardFiles& files, storage::FileCommands& commands, int s) {
  Console& con = files.console();
  storage::FileSlot& slot = files.slot(s);
  // The slot's own name decides whether it may have an index, not whatever
  // name was typed last at Files Open.
  storage::NameBuffer& name = commands.name_buffer();
  name.name = std::string(slot.name());
  name.kind = storage::extension_kind(name.name);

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
