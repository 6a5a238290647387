// Printing's state, its jobs on the printer port, and the printing of one
// record through the current format.
#include "print/printing.h"

#include <algorithm>
#include <cstring>

#include "console/messages.h"
#include "console/prompts.h"
#include "editor/record_form.h"
#include "editor/record_prompts.h"
#include "files/file_selection.h"
#include "transfer/record_io.h"

namespace fylo::print {
namespace {

namespace key = console::key;

// Carries one record from the shared record buffer through the current format to the port, and
// keeps the state of the job around it. print_record is the centre: its callers fill the buffer
// and begin the job first, and end the job afterwards. A port failure sets a flag that stops
// further records and repeated messages until the job ends. Choosing a format replaces the one
// that later records are printed with.
constexpr int kPaperPromptColumn = 48;

}  // namespace

Printing::Printing(console::Console& con, storage::CardFiles& files, const editor::CommandHooks& hooks,
                   std::string start_directory)
    : con_(con), files_(files), hooks_(hooks), port_(std::move(start_directory)) {
  // Loaded at once, so there is a format to print with before the user has chosen any.
  load_standard_listing();
}

// Does not wait when no key has been pressed. Only the first waiting key is judged; other keys do
// not stop the printing.
bool Printing::ConsoleIo::escape_pressed() {
  if (!con_.key_pressed()) return false;
  const int k = con_.get_key();
  con_.flush_keyboard();
  return k == key::kEsc;
}

void Printing::ConsoleIo::wait_for_paper() {
  // What went before is on its way before the user changes the paper; a
  // failure shows at the next byte.
  (void)port_.flush();
  con_.set_cursor(console::kPromptRow, kPaperPromptColumn);
  con_.print("Insert paper and press <Enter>");
  con_.hide_cursor();
  while (con_.get_key() != key::kEnter) {
  }
  // Clears from the prompt's own column on, so the abort hint at the left of the same row, which
  // ends at column 28, stays.
  console::clear_to_end_of_line(con_, console::kPromptRow, kPaperPromptColumn);
}

void Printing::report_failure() {
  job_failed_ = true;
  console::show_message(con_, "Cannot print to " + port_.name() + ": " + port_.error());
  console::wait_for_enter_at(con_, console::kPromptRow, 0, con_.colors.attr_reverse);
  console::clear_message_area(con_);
}

// Hands the result on unchanged, so it can wrap a return value. Only kPrintFailed is reported, and
// once in a job; an escape passes without a message.
int Printing::finish(int result) {
  if (result == kPrintFailed && !job_failed_) report_failure();
  return result;
}

void Printing::end_job() {
  if (!port_.end_job() && !job_failed_) report_failure();
  // Cleared last, because report_failure sets the flag again when the closing send is what failed.
  job_failed_ = false;
}

bool Printing::without_record_numbers(const storage::FileSlot& s) {
  return !s.indexed() && (s.file_type == storage::file_type::kVlr || s.is_foreign());
}

bool Printing::read_printed_record(int f, std::int32_t r) {
  if (!without_record_numbers(files_.slot(f))) return transfer::read_source_record(con_, files_, f, r);
  // Without record numbers the file is read from its start each time: for record 3 it reads three,
  // and the third stays in the buffer. An r below 1 would read nothing and still return true, so
  // callers must pass 1 or more.
  transfer::ForeignSource source(files_, f);
  for (std::int32_t n = 1; n <= r; ++n)
    if (!source.read_next(con_)) return false;
  return true;
}

void Printing::load_standard_listing() { *format_ = standard_listing(*work_); }

// Prints what the record buffer holds; r is passed along as the number and nothing is read by it.
// The record must be in the buffer beforehand.
int Printing::print_record(int f, std::int32_t r) {
  if (job_failed_) return kPrintFailed;
  const storage::FileSlot& slot = files_.slot(f);
  const editor::RecordForm form = editor::record_form_from_slot(slot);
  const PrintedRecord record{files_.record_buffer(), r, &form, slot.name()};
  int result = engine_.print_record_with_format(*format_, record);
  // A record's last line end is on its way before the next is read.
  if (result == kPrinted && !port_.flush()) result = kPrintFailed;
  return finish(result);
}

int Printing::print_single_record(int f, std::int32_t r) {
  begin_job();
  const int result = print_record(f, r);
  end_job();
  return result;
}

// Puts the edited text in the record buffer in place of what was there, then prints it as a job of
// its own under number r.
int Printing::print_edited_record(int f, std::int32_t r, std::span<const std::uint8_t> text) {
  const auto buffer = files_.record_buffer();
  const std::size_t n = std::min(storage::text_length(text), storage::kMaxTextLength);
  // The editor may have gathered the text into the record buffer itself.
  std::memmove(buffer.data(), text.data(), n);
  // Zeroes the rest of the buffer, so the end of a longer record does not follow the new text.
  std::fill(buffer.begin() + static_cast<std::ptrdiff_t>(n), buffer.end(), 0);
  return print_single_record(f, r);
}

void Printing::select_printer_format() {
  console::show_message(con_, "File: ");
  con_.set_cursor(console::kPromptRow, 0);
  con_.print("Enter number of file with printer format.   0 = standard listing.");
  con_.set_cursor(console::kMessageRow, 6);
  const int f = files::pick_open_file(con_, files_, true);
  if (f == files::kEscape) return console::clear_message_area(con_);
  if (f == 0) {
    load_standard_listing();
    return console::clear_message_area(con_);
  }
  std::int32_t current = 1;
  const std::int32_t r = editor::prompt_record_number(con_, files_, f, editor::record_prompt::kForm, current);
  // Without a valid number, or when the record cannot be read, the format in use stays. Reading it
  // overwrites the record buffer.
  if (r >= 1 && read_printed_record(f, r)) {
    const storage::FileSlot& slot = files_.slot(f);
    *format_ = layout_printer_format(files_.record_buffer(), editor::Margins{slot.left_margin, slot.right_margin},
                                     *work_);
  }
  console::clear_message_area(con_);
}

}  // namespace fylo::print
