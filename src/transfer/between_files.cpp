// Copying and moving records between files.
#include "transfer/between_files.h"

#include "console/messages.h"
#include "editor/record_prompts.h"
#include "files/file_selection.h"
#include "files/open_file_list.h"
#include "storage/field_order.h"
#include "transfer/record_io.h"
#include "transfer/record_range.h"
#include "transfer/sort_question.h"
#include "transfer/transfer_screen.h"

namespace fylo::transfer {
namespace {

using namespace fylo::console;

// Runs one copy or move between two files, with the storage's single record buffer as the carrier:
// a record is read into it, changed there and stored from it. A foreign source is read from start
// to end and appended; a card file source goes through rounds of asking for ranges and a sort,
// then copying record by record. d_ is the next destination number, set at the start of each
// round. A record that cannot be read or stored ends the whole command.
constexpr int kAppendCounterColumn = 20;

class Transfer {
 public:
  Transfer(Console& con, storage::CardFiles& files, const editor::CommandHooks& hooks, int mode, int s, int t)
      : con_(con),
        files_(files),
        hooks_(hooks),
        mode_(mode),
        s_(s),
        t_(t),
        foreign_destination_(files.slot(t).is_foreign()) {}

  // When either check returns false nothing is copied, but the record count and the list of open
  // files are still drawn anew.
  void run() {
    if (numbered_records(con_, files_.slot(s_)) && numbered_records(con_, files_.slot(t_))) {
      if (files_.slot(s_).is_foreign())
        append_foreign_source();
      else
        copy_ranges();
    }
    show_wait(con_, 0);
    editor::refresh_record_count(con_, files_, t_);
    files::show_open_files(con_, files_);
  }

 private:
  void start_screen() {
    clear_message_area(con_);
    editor::refresh_record_count(con_, files_, t_);
    files::show_open_files(con_, files_);
  }

  void copy_ranges() {
    for (;;) {
      start_screen();
      RecordRange range;
      std::int32_t start = 0;
      if (!ask_ranges(range, start)) return;
      SortFields fields;
      const int sort = ask_sort_fields(con_, files_, s_, range.from, range.to, fields);
      // Esc at the sort question drops the ranges too: the next round asks for them again.
      if (sort == files::kEscape) continue;
      show_wait(con_, 1);
      clear_to_end_of_line(con_, kPromptRow, 0);
      d_ = start;
      if (sort == 'Y' ? !copy_sorted(range, fields) : !copy_in_file_order(range)) return;
      show_wait(con_, 0);
      // A foreign destination gets one round only; card files go on until Esc at the source range.
      if (foreign_destination_) return;
    }
  }

  // The source range and, for a card file destination, where the copies
  // start. False for Esc at the source range.
  bool ask_ranges(RecordRange& range, std::int32_t& start) {
    for (;;) {
      clear_message_area(con_);
      if (ask_source_range(con_, files_, s_, "From ", mode_ == kMove ? " Move: " : " Copy: ", range) ==
          files::kEscape)
        return false;
      con_.print(" To ");
      files::print_file_name(con_, files_, t_);
      // A foreign destination is appended to, so no start is asked and it stays 0.
      if (foreign_destination_) return true;
      con_.print(" at  ");
      int row = 0, column = 0;
      con_.get_cursor(row, column);
      editor::show_record_count(con_, files_, kPromptRow, 0, t_);
      // Showing the record count moves the cursor, so it is put back where the destination's
      // number is typed.
      con_.set_cursor(row, column);
      RecordRange destination;
      if (ask_record_range(con_, files_, range_kind::kDestination, t_, destination) == files::kEscape) continue;
      start = destination.from;
      return true;
    }
  }

  // Each returns false when the command must end: a record that could not
  // be read or stored (the failure has been shown).
  bool copy_in_file_order(RecordRange range) {
    // The counter is 64 bits wide so that it can pass a range.to at the 32-bit maximum; a 32-bit
    // one would overflow there.
    for (std::int64_t r = range.from; r <= range.to; ++r)
      if (!copy_record(static_cast<std::int32_t>(r))) return false;
    return true;
  }

  // The sorted places come back as offsets from range.from: in a range starting at 5, offset 2 is
  // record 7.
  bool copy_sorted(RecordRange range, SortFields fields) {
    const int count = build_sort_keys(files_, s_, range.from, range.to, fields);
    SortArea area = sort_area(files_);
    sort_keys(area, count);
    clear_to_end_of_line(con_, kPromptRow, 0);
    for (int i = 0; i < count; ++i) {
      const int offset = sorted_offset(area, i);
      // Records copied before the bad entry stay copied; a move has already emptied their sources.
      if (offset < 0) {
        report_sort_error(con_, area, i);
        return false;
      }
      if (!copy_record(range.from + offset)) return false;
    }
    return true;
  }

  // Copies r to d_ and, in a move, empties r. With records 5 to 7 going to 20 and record 6 empty,
  // 5 becomes 20 and 7 becomes 21: a skipped record uses up no number.
  bool copy_record(std::int32_t r) {
    if (!read_source_record(con_, files_, s_, r)) return false;
    if (files_.record_buffer()[0] == storage::kTextEnd) return true;  // empty records are not copied
    // A reference is copied formatted, as the search shows it.
    if (hooks_.format_reference) hooks_.format_reference(s_);
    show_progress(con_, mode_, r, foreign_destination_ ? 0 : d_);
    storage::apply_field_selection(files_.slot(s_), files_.record_buffer());
    if (!store_copy(con_, files_, t_, d_)) return false;
    // The source is emptied only after its copy is stored, so a failed store leaves it as it was.
    // The order also matters because store_empty clears the buffer that held the copy.
    if (mode_ == kMove && !store_empty(con_, files_, s_, r)) return false;
    if (!foreign_destination_) ++d_;
    return true;
  }

  void append_foreign_source() {
    show_wait(con_, 1);
    write_text(con_, kPromptRow, 0, con_.colors.attr_reverse, kColumns - 1, "Appending record: ");
    ForeignSource source(files_, s_);
    // The count is taken once, before the first append, and n is carried on from there.
    std::int32_t n = files_.record_count(t_) + 1;
    while (source.read_next(con_)) {
      con_.set_cursor(kPromptRow, kAppendCounterColumn);
      con_.print_f("%ld    ", static_cast<long>(n));
      if (!store_copy(con_, files_, t_, n)) return;
      ++n;
    }
  }

  Console& con_;
  storage::CardFiles& files_;
  const editor::CommandHooks& hooks_;
  const int mode_;
  const int s_;
  const int t_;
  const bool foreign_destination_;
  std::int32_t d_ = 0;
};

}  // namespace

void copy_between_files(Console& con, storage::CardFiles& files, const editor::CommandHooks& hooks, int mode,
                        int source, int destination) {
  Transfer(con, files, hooks, mode, source, destination).run();
}

}  // namespace fylo::transfer
