// Printing as the user runs it: the Print menu and its commands, the
// current printer format, and the single-record printing that the search
// and the editor reach through the hooks the application installs. The
// application owns one Printing for the whole run.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "console/console.h"
#include "editor/command_hooks.h"
#include "editor/line_buffer.h"
#include "print/print_engine.h"
#include "print/printer_format.h"
#include "print/printer_port.h"
#include "print/printer_settings.h"
#include "storage/card_files.h"
#include "transfer/sort_keys.h"

namespace fylo::print {

class Printing {
 public:
  // hooks: what a record read for printing goes through first (the
  // Reference Manager's formatting); start_directory: where the printer
  // files LPT1 and LPT2 are.
  Printing(console::Console& con, storage::CardFiles& files, const editor::CommandHooks& hooks,
           std::string start_directory);
  Printing(const Printing&) = delete;
  Printing& operator=(const Printing&) = delete;

  // The Print menu of the main menu, until Esc.
  void print_menu();
  void sheet_settings();
  void printer_codes();
  void hardware_settings();
  void direct_printing();
  void top_of_page();
  // The Print command: a file chosen, its ranges printed. Returns 27 when
  // the Print menu ends with it (Esc, or no file open).
  int print_command();
  void print_records(int f);
  void select_printer_format();
  // Makes the standard listing the current printer format.
  void load_standard_listing();

  // Prints the record in the record buffer, record r of file f, through the
  // current format, as part of the job under way: once a job's port has
  // failed (the user was told), its later records are not tried. Returns
  // kPrintEscape when the user stopped the printing, kPrintFailed, or
  // kPrinted.
  int print_record(int f, std::int32_t r);
  // One record printed as a job of its own (the search's Print command):
  // a port that failed before is tried again.
  int print_single_record(int f, std::int32_t r);
  // The editor's Print Record key: the text being edited (as the editor
  // gathered it, up to its zero byte) put in the record buffer and printed
  // as record r of file f, a job of its own. The record on disk stays as it
  // is.
  int print_edited_record(int f, std::int32_t r, std::span<const std::uint8_t> text);

  // A job is a main-menu command: the port is closed after it, and a failed
  // port is reported once in it.
  void begin_job() { job_failed_ = false; }
  void end_job();

  PrinterSettings& settings() { return settings_; }
  const PrinterFormat& current_format() const { return *format_; }

 private:
  class ConsoleIo : public PrinterIo {
   public:
    ConsoleIo(console::Console& con, PrinterPort& port) : con_(con), port_(port) {}
    bool escape_pressed() override;
    bool send(std::uint8_t byte) override { return port_.put(byte); }
    void wait_for_paper() override;

   private:
    console::Console& con_;
    PrinterPort& port_;
  };

  // A VLR or foreign file without an index has no record numbers: its
  // records are found by reading it from its start, and a range or a
  // record number counts them in order.
  static bool without_record_numbers(const storage::FileSlot& s);
  // Reads record r of f into the record buffer; false (the user told) when
  // it cannot be read or the file has no record r.
  bool read_printed_record(int f, std::int32_t r);
  int print_in_file_order(int f, std::int32_t from, std::int32_t to);
  int print_sorted(int f, std::int32_t from, std::int32_t to, const transfer::SortFields& fields);
  void show_progress(std::int32_t r, bool sorted);
  void format_reference(int f) {
    if (hooks_.format_reference) hooks_.format_reference(f);
  }
  // Shows why the port failed, once a job.
  void report_failure();
  int finish(int result);

  console::Console& con_;
  storage::CardFiles& files_;
  const editor::CommandHooks& hooks_;
  PrinterSettings settings_;
  PrinterPort port_;
  ConsoleIo io_{con_, port_};
  PrintEngine engine_{settings_, io_};
  std::unique_ptr<PrinterFormat> format_ = std::make_unique<PrinterFormat>();
  std::unique_ptr<editor::LineBuffer> work_ = std::make_unique<editor::LineBuffer>();
  bool job_failed_ = false;
};

}  // namespace fylo::print
