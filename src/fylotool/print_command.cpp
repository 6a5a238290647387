// fylotool print: records through a printer format, the print engine's
// bytes on standard output, so that "| lp" prints them.
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>

#include "editor/line_buffer.h"
#include "editor/record_form.h"
#include "fylotool/card_access.h"
#include "fylotool/commands.h"
#include "fylotool/diagnostics.h"
#include "fylotool/output_sink.h"
#include "print/print_engine.h"
#include "print/printer_format.h"
#include "transfer/sort_area.h"
#include "transfer/sort_keys.h"

namespace fylo::tool {
namespace {

// The printer is standard output; nobody presses Esc and no paper is fed.
class StandardOutputPrinter : public print::PrinterIo {
 public:
  explicit StandardOutputPrinter(OutputSink& out) : out_(out) {}
  bool escape_pressed() override { return false; }
  bool send(std::uint8_t byte) override {
    out_.put(static_cast<char>(byte));
    // The sink writes only when about a megabyte has gathered, so false can come long after the
    // first byte that was lost.
    return !out_.failed();
  }
  void wait_for_paper() override {}

 private:
  OutputSink& out_;
};

// The format of FORMATFILE:RECORD, or the standard listing for an empty
// name. False after reporting why it cannot be had.
bool load_format(const std::string& given, print::PrinterFormat& format, editor::LineBuffer& work) {
  if (given.empty()) {
    format = print::standard_listing(work);
    return true;
  }
  // The last colon divides the two, so a path may hold colons itself: "a:b:3" is record 3 of
  // "a:b".
  const std::size_t colon = given.rfind(':');
  const auto range = colon == std::string::npos ? std::nullopt : parse_record_range(given.substr(colon + 1));
  // A range is accepted only when it names a single record.
  if (!range || range->first != range->last) {
    report("", "--format takes FORMATFILE:RECORD, not \"" + given + "\"");
    return false;
  }
  CardAccess formats(given.substr(0, colon));
  if (!formats.open(Access::kRead)) return false;
  storage::ReadResult read = formats.files().read_record(kCardSlot, range->first);
  // The buffer is looked at only after a good read. A failed read and an empty record get the same
  // message.
  if (!read.ok() || formats.files().record_buffer()[0] == storage::kTextEnd) {
    report(formats.shown(), "record " + std::to_string(range->first) + " holds no printer format");
    return false;
  }
  const storage::FileSlot& slot = formats.slot();
  // The margins are those of the format's own file, not of the file being printed.
  format = print::layout_printer_format(formats.files().record_buffer(),
                                        editor::Margins{slot.left_margin, slot.right_margin}, work);
  return true;
}

}  // namespace

// The format, the card file and the sort fields are settled before the sink is made, so a fault in
// them leaves standard output empty. Records then reach print_one either from walk_records in file
// order or from the loop over the sorted keys.
int run_print(const PrintOptions& o) {
  auto work = std::make_unique<editor::LineBuffer>();
  auto format = std::make_unique<print::PrinterFormat>();
  if (!load_format(o.format, *format, *work)) return exit_code::kFailed;
  CardAccess card(o.file);
  if (!card.open(Access::kRead)) return exit_code::kFailed;
  storage::CardFiles& files = card.files();
  const storage::FileSlot& slot = card.slot();

  transfer::SortFields sort;
  if (!o.sort.empty()) {
    std::string error;
    const auto columns = parse_field_list(o.sort, column_names(slot), error);
    // A null result is tested before its size is used. It reports the parser's error; a list that
    // parsed but does not suit gets the fixed text.
    if (!columns || columns->size() > 2 || slot.number_of_fields == 0) {
      report(card.shown(), columns ? "--sort takes one or two fields of a file with fields" : error);
      return exit_code::kUsage;
    }
    // The parsed columns count from 0, the sort's fields from 1, with 0 for no second key: columns
    // 1 and 3 become fields 2 and 4.
    sort.primary = static_cast<int>((*columns)[0]) + 1;
    sort.secondary = columns->size() > 1 ? static_cast<int>((*columns)[1]) + 1 : 0;
  }

  OutputSink out(stdout);
  StandardOutputPrinter printer(out);
  print::PrinterSettings settings;
  print::PrintEngine engine(settings, printer);
  const editor::RecordForm form = editor::record_form_from_slot(slot);
  bool failed = false;
  const auto print_one = [&](std::int32_t r, std::span<const std::uint8_t> text) {
    if (text[0] == storage::kTextEnd) return true;
    const print::PrintedRecord record{text, r, &form, slot.name()};
    // The walk stops on the false returned here, while the sorted loop ignores the result and
    // tests failed instead, so both must be kept in step.
    failed = engine.print_record_with_format(*format, record) != print::kPrinted;
    return !failed;
  };

  bool all_read = true;
  // An unreadable record does not stop the printing; it is reported and makes the exit code a
  // failure at the end.
  const auto unreadable = [&](std::int32_t r, const storage::Status& status) {
    report_unreadable(card.shown(), r, status);
    all_read = false;
  };
  if (o.sort.empty()) {
    walk_records(files, kCardSlot, o.records, print_one, unreadable);
  } else {
    // The range may reach past the end of the file: 5 to 20 in a file of 10 records sorts 5 to 10.
    const std::int32_t last = std::min(o.records.last, files.record_count(kCardSlot));
    const int count = transfer::build_sort_keys(files, kCardSlot, o.records.first, last, sort);
    if (count < 0) {
      report(card.shown(), "a sort takes at most " + std::to_string(transfer::kSortLimit) +
                               " records: give a smaller --records range");
      return exit_code::kFailed;
    }
    transfer::SortArea area = transfer::sort_area(files);
    transfer::sort_keys(area, count);
    for (int i = 0; i < count && !failed; ++i) {
      // Sorted entries are offsets from the first record of the range: with a range from 100,
      // offset 3 is record 103.
      const std::int32_t r = o.records.first + transfer::sorted_offset(area, i);
      const storage::ReadResult read = files.read_record(kCardSlot, r);
      if (read.ok())
        print_one(r, files.record_buffer());
      else if (read.status.kind() != storage::Failure::kNoRecord)
        unreadable(r, read.status);
    }
  }
  // The last bytes are still in the buffer, and a failure to write them must show before the exit
  // code is chosen; the sink's destructor would be too late.
  out.flush();
  if (failed || out.failed()) {
    // The engine can stop without a failed write in the sink, which then has no errno to give, so
    // EIO stands in.
    report("standard output", std::strerror(out.failed() ? out.error() : EIO));
    return exit_code::kFailed;
  }
  return all_read ? exit_code::kOk : exit_code::kFailed;
}

}  // namespace fylo::tool
