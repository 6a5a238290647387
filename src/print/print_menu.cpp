// The Print menu and its short commands: Direct, Codes, Hardware and Top.
#include <array>
#include <string_view>

#include "console/input_field.h"
#include "console/menu_bar.h"
#include "console/messages.h"
#include "console/prompts.h"
#include "print/printing.h"
#include "files/file_selection.h"

namespace fylo::print {
namespace {

using console::kMessageRow;
using console::kPromptRow;
namespace key = console::key;

// Runs the Print menu as a loop: take one key, begin a job, let one handler do its work, then end
// the job. The handlers share the printer settings and the port. Direct typing goes straight
// through the engine to the port, while the other short commands here change settings or the page
// line counter. Printing records goes on to print_records once a file is chosen, and an escape on
// that way closes the menu as well.
constexpr std::array<std::string_view, 7> kPrintDescriptions{
    "Print records from a file",
    "Select print format",
    "Set sheet margins, pause and form options",
    "Type text or printer codes directly to printer",
    "Set printer codes for underline and bold",
    "Set hardware parameters",
    "Set printer to top of page",
};
// The words of the bar and the descriptions stand in the same order, seven of each. The initials
// P, F, S, D, C, H and T are the cases of the switch in print_menu, so a new word needs an initial
// of its own.
constexpr console::MenuTable kPrintMenu{"Print  Form  Sheet  Direct  Codes  Hardware  Top ", kPrintDescriptions};

constexpr int kDirectLastIndex = 78;
// Both columns fall in gaps of the text hardware_settings prints: "Printer" fills columns 0 to 6
// and "New Line Feed" columns 13 to 25, so 9 and 30 are blank. A change to that text must move
// them too.
constexpr int kPrinterNumberColumn = 9;
constexpr int kLineFeedColumn = 30;

}  // namespace

void Printing::print_menu() {
  for (;;) {
    const int choice = console::menu_bar(con_, kPrintMenu, 0, kMessageRow, 0);
    if (choice == key::kEsc) return;
    // Each command is a job of its own: a port that failed in one is tried
    // again in the next.
    begin_job();
    bool leave = false;
    switch (choice) {
      case 'P':
        leave = print_command() == key::kEsc;
        break;
      case 'F':
        select_printer_format();
        break;
      case 'S':
        sheet_settings();
        break;
      case 'D':
        direct_printing();
        break;
      case 'C':
        printer_codes();
        break;
      case 'H':
        hardware_settings();
        break;
      case 'T':
        top_of_page();
        break;
      default:
        break;
    }
    // The job ends before leave is looked at, so the port is closed and the failure flag cleared
    // on the way out of the menu too.
    end_job();
    if (leave) return;
  }
}

void Printing::direct_printing() {
  for (;;) {
    console::clear_message_area(con_);
    con_.set_cursor(kPromptRow, 0);
    con_.print("Type line and press <Enter>.  Press <ESC> to quit");
    console::clear_region(con_, kMessageRow, 0, kMessageRow, console::kColumns - 1);
    con_.set_cursor(kMessageRow, 0);
    // A new zeroed array for each line, so nothing of a longer line before it is left behind.
    // Indexes 0 to 78 are edited, and 78 + 2 gives 80 bytes.
    std::array<char, kDirectLastIndex + 2> line{};
    if (console::input_field(con_, kDirectLastIndex, "NM T456789", line) == key::kEsc) break;
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(line.data());
    const int result = finish(engine_.print_format_line(kDirectLine, std::span(bytes, line.size())));
    // Each line is sent before the next is asked for, so a port failure is reported at the line
    // that met it.
    if (result == kPrinted && !port_.flush()) finish(kPrintFailed);
    // A failed flush leaves result at kPrinted and shows only in job_failed_, so both are tested.
    if (result != kPrinted || job_failed_) break;
  }
  console::clear_message_area(con_);
}

void Printing::printer_codes() {
  for (int slot = 0; slot < kSequenceSlots; ++slot) {
    console::clear_message_area(con_);
    con_.set_cursor(kPromptRow, 0);
    con_.print("Type command sequence and press <Enter>.");
    con_.set_cursor(kMessageRow, 0);
    con_.write_char(1, kSlotCodes[static_cast<std::size_t>(slot)]);
    con_.set_cursor(kMessageRow, 1);
    con_.print("=");
    con_.set_cursor(kMessageRow, 2);
    // The field works on the stored sequence itself. Escape ends the whole round, and the slots
    // already passed keep what was entered.
    if (console::input_field(con_, kSequenceLastIndex, "OM T456789", settings_.sequences[static_cast<std::size_t>(slot)]) ==
        key::kEsc)
      break;
  }
  console::clear_message_area(con_);
}

// Asks two questions in turn, storing each answer at once. Escape at the line feed goes back to
// the printer number, and escape at the number ends the form without undoing earlier answers.
// Every way out goes through printer_init.
void Printing::hardware_settings() {
  console::clear_message_area(con_);
  con_.set_cursor(kMessageRow, 0);
  con_.print("Printer      New Line Feed      ");
  con_.set_cursor(kMessageRow, kPrinterNumberColumn);
  con_.put_char(static_cast<std::uint8_t>('0' + settings_.printer_number));
  con_.set_cursor(kMessageRow, kLineFeedColumn);
  con_.put_char(static_cast<std::uint8_t>(settings_.line_feed));
  for (bool asking_number = true; asking_number;) {
    console::write_text(con_, kPromptRow, 0, con_.colors.attr_reverse, console::kColumns - 1, "Printer number (1 - 2)");
    con_.set_cursor(kMessageRow, kPrinterNumberColumn);
    const int number = console::ask_key_in_range(con_, '1', '2', '0' + settings_.printer_number, 0, '0', key::kEsc);
    if (number == key::kEsc) break;
    settings_.printer_number = number;
    console::write_text(con_, kPromptRow, 0, con_.colors.attr_reverse, console::kColumns - 1,
                        "N = CR only;  Y = CR and LF");
    con_.set_cursor(kMessageRow, kLineFeedColumn);
    con_.put_char(static_cast<std::uint8_t>(settings_.line_feed));
    for (;;) {
      con_.set_cursor(kMessageRow, kLineFeedColumn);
      int k = con_.get_key();
      // An extended key comes as 0 and then a second code. That code has to be read here, or the
      // next pass would take it for a typed letter.
      if (k == 0) {
        con_.get_key();  // an extended key is not an answer
        continue;
      }
      if (k >= 'a' && k <= 'z') k -= 'a' - 'A';
      if (k == 'Y' || k == 'N') settings_.line_feed = static_cast<char>(k);
      // Enter accepts the line feed setting as it stands. Any other key, escape apart, is ignored
      // and the question waits on.
      if (k == 'Y' || k == 'N' || k == key::kEnter) {
        asking_number = false;
        break;
      }
      if (k == key::kEsc) break;  // back to the printer number
    }
  }
  // printer_init ends the job on the old port before it changes the number, so queued bytes still
  // go to the printer they were meant for. The line counter then starts at 0, as for a sheet at
  // its top.
  port_.printer_init(settings_.printer_number);
  settings_.page_line_counter = 0;
  console::clear_message_area(con_);
}

// Sends nothing to the printer. It only sets the counter to 0 and asks the user to bring the paper
// to the top by hand.
void Printing::top_of_page() {
  settings_.page_line_counter = 0;
  console::show_message(con_, "Set printer to top of page.");
  console::wait_for_enter_at(con_, kPromptRow, 0, con_.colors.attr_reverse);
  console::clear_message_area(con_);
}

// Returns escape when no file is open or none is chosen, which makes print_menu leave. After
// print_records it returns 0 even if printing was broken off, so the menu stays.
int Printing::print_command() {
  if (files::only_open_file(files_) == 0) {
    console::report_no_file_open(con_);
    return key::kEsc;
  }
  const int f = files::choose_file(con_, files_, -1, "to be printed.");
  if (f == files::kEscape) return key::kEsc;
  print_records(f);
  return 0;
}

}  // namespace fylo::print
