// The Print command's loop over one file: ranges of records printed in file
// order, or sorted on one or two fields.
#include <cstdint>

#include "console/messages.h"
#include "console/prompts.h"
#include "print/printing.h"
#include "files/open_file_list.h"
#include "transfer/record_io.h"
#include "transfer/record_range.h"
#include "transfer/sort_keys.h"
#include "transfer/sort_question.h"

namespace fylo::print {
namespace {

namespace key = console::key;

// Asks for a range of records in one file, prints it, and asks again until the user escapes or a
// print run stops early. Both print loops work alike: read a record into the shared record buffer,
// call format_reference, show the progress and hand over to print_record. The first result other
// than kPrinted ends the run and the command. Files without record numbers are read from the front
// and are not offered sorting.
constexpr int kProgressColumn = 52;

}  // namespace

void Printing::show_progress(std::int32_t r, bool sorted) {
  con_.set_cursor(console::kMessageRow, kProgressColumn);
  con_.print("Printing ");
  // The blanks at the end wipe digits of a longer number shown before. In file order numbers only
  // rise, but sorted ones can fall, as from 1000 to 7, which leaves three digits to cover.
  con_.print_f(sorted ? "record %ld      " : "record %ld  ", static_cast<long>(r));
}

int Printing::print_in_file_order(int f, std::int32_t from, std::int32_t to) {
  if (without_record_numbers(files_.slot(f))) {
    transfer::ForeignSource source(files_, f);
    // One source is kept open for the whole range and each record is counted from 1. For records 3
    // to 5 it reads five and prints the last three. Running out of records early still counts as
    // printed.
    for (std::int32_t r = 1; r <= to && source.read_next(con_); ++r) {
      if (r < from) continue;
      format_reference(f);
      show_progress(r, false);
      const int result = print_record(f, r);
      if (result != kPrinted) return result;
    }
    return kPrinted;
  }
  for (std::int32_t r = from; r <= to; ++r) {
    if (!read_printed_record(f, r)) return kPrintFailed;
    format_reference(f);
    show_progress(r, false);
    const int result = print_record(f, r);
    if (result != kPrinted) return result;
  }
  return kPrinted;
}

int Printing::print_sorted(int f, std::int32_t from, std::int32_t to, const transfer::SortFields& fields) {
  const int count = transfer::build_sort_keys(files_, f, from, to, fields);
  transfer::SortArea area = transfer::sort_area(files_);
  // With no keys there is nothing to sort, the loop below does not run, and the caller asks for
  // another range.
  if (count > 0) transfer::sort_keys(area, count);
  console::clear_region(con_, console::kPromptRow, 0, console::kPromptRow, console::kColumns - 1);
  console::write_text(con_, console::kPromptRow, 0, con_.colors.attr_reverse, console::kColumns - 1,
                      "Press <Esc> to abort printing");
  for (int i = 0; i < count; ++i) {
    const int offset = transfer::sorted_offset(area, i);
    // An offset outside 0 to kSortLimit - 1 cannot name a record of the range. Printing stops with
    // a message, and the escape result makes print_records return.
    if (offset < 0 || offset >= transfer::kSortLimit) {
      console::write_text(con_, console::kMessageRow, 0, con_.colors.attr_normal, console::kColumns - 1,
                          "Error in sort routine. Printing aborted!");
      con_.beep();
      console::wait_for_enter_at(con_, console::kPromptRow, 0, con_.colors.attr_reverse);
      console::clear_message_area(con_);
      return key::kEsc;
    }
    // Offsets count from the start of the range: with from 10, offset 3 is record 13.
    const std::int32_t r = from + offset;
    if (!read_printed_record(f, r)) return kPrintFailed;
    format_reference(f);
    // An empty record has nothing to sort on and is left out.
    if (files_.record_buffer()[0] == 0) continue;
    show_progress(r, true);
    const int result = print_record(f, r);
    if (result != kPrinted) return result;
  }
  return kPrinted;
}

void Printing::print_records(int f) {
  for (;;) {
    console::clear_message_area(con_);
    con_.set_cursor(console::kMessageRow, 0);
    con_.print("From file ");
    files::print_file_name(con_, files_, f);
    con_.print(" print records: ");
    transfer::RecordRange range;
    if (transfer::ask_record_range(con_, files_, transfer::range_kind::kSource, f, range) == key::kEsc) return;
    transfer::SortFields fields;
    // Sorting needs record numbers to read the records again by.
    const int sort = without_record_numbers(files_.slot(f))
                         ? 'N'
                         : transfer::ask_sort_fields(con_, files_, f, range.from, range.to, fields);
    // Escape at the sort question goes back to the range question, while escape at the range
    // leaves the command.
    if (sort == key::kEsc) continue;
    console::show_wait(con_, 1);
    int result = kPrinted;
    if (sort == 'Y') {
      result = print_sorted(f, range.from, range.to, fields);
    } else {
      console::write_text(con_, console::kPromptRow, 0, con_.colors.attr_reverse, console::kColumns - 1,
                          "Press <Esc> to abort printing");
      result = print_in_file_order(f, range.from, range.to);
    }
    // Taken off before the result is tested, so the wait sign does not stay on after a broken-off
    // run.
    console::show_wait(con_, 0);
    if (result != kPrinted) return;
  }
}

}  // namespace fylo::print
