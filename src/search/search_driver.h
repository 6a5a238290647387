// The Search command: the key-entry screen, then the chosen file and every
// open file after it searched (or browsed) in turn, each record found shown
// with the results menu, and the counts of the pass at the end.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <utility>
#include <string>

#include "editor/found_list.h"
#include "editor/record_editor.h"
#include "files/card_file.h"
#include "search/block_screen.h"
#include "search/match_ahead.h"
#include "search/probe_list.h"
#include "search/record_scan.h"
#include "search/screened_records.h"
#include "search/search_figures.h"
#include "search/search_state.h"
#include "storage/card_files.h"

namespace fylo::search {

class SearchDriver {
 public:
  // The editor context gives the line buffer that found records are laid
  // out in and the current record number, shared with the Edit command.
  SearchDriver(storage::CardFiles& files, SearchState& state, editor::EditorContext& editor);

  // The Search command of the main menu.
  void search_files();

  // One file's search with the keys as parsed (its probe list is built
  // here); returns the key that ended it. The counts go on from where the
  // pass had them.
  int search_file(int f);
  // Reads, matches and, when it is found, shows record r of file f (-1: the
  // next record of a file read in file order). Returns Esc to stop the
  // file's search (also after a record could not be read), 0 when a file
  // read in file order has no record left, else "S".
  int examine_record(int f, std::int32_t r);
  // The output of a found record and its menu: "S" to go on, or Esc.
  int results_menu(int f);
  void show_search_header(int f);
  void show_record_number();
  void record_forward(int f);
  void record_backward(int f);
  // Esc or Enter.
  int end_of_search_prompt(int searched, int next);

  const SearchCounts& counts() const { return counts_; }

 private:
  std::int32_t& current() { return editor_.current_record; }
  // The record's number as shown: its place in the file for a file read in
  // file order, which has no record numbers.
  std::int32_t shown_number() { return in_file_order_ ? static_cast<std::int32_t>(record_position_) : current(); }
  void visit_in_file_order(int f);
  void visit_one_by_one(int f);
  void visit_screened(int f);
  enum class Read { kRecord, kNone, kEnd, kFailed };
  // Reads record r (-1: the next in file order) into view_, where it may
  // still lie in the read-ahead window: kNone when the index has no record
  // there, kEnd when nothing is left to read in file order, kFailed when the
  // record could not be read (the failure is shown).
  Read read_for_search(int f, std::int32_t r);
  // Whether the record in view_ matches the keys.
  bool matches(int f) const;
  // Whether a key typed stops the search; looks at the keyboard only every
  // few records.
  bool stop_typed();
  // Reads record r of f for the browser's Forward and Backward; false
  // (after showing why) when it cannot be read.
  bool read_to_show(int f, std::int32_t r);
  // The record just read into the record buffer has its references
  // formatted, when the Reference Manager is installed.
  void format_reference(int f);
  void show_record(int f);
  void draw_record_number(long value, int width);
  // Draws what an automatic search holds back: the number and the list rows.
  void show_held();
  void show_counts();
  void show_store_failures(const files::StoreResult& stored);
  // The Output option's writing of a found record: "S", or Esc to stop.
  int output_found_record(int f);
  // Commits the records written to the output file and not yet committed.
  storage::Status commit_output();
  // At the end of a file's search, which ended with last_key: commits the
  // output file; a failure is shown as output stopping. Returns last_key,
  // or Esc when the user stops the search there.
  int end_output(int last_key);
  // Stops the output for the rest of the pass, showing the failed steps the
  // last with the question to search on: "S", or Esc to stop.
  int stop_output(std::initializer_list<const storage::Status*> steps);
  // The file's title up to `column`, and "Record: " from there.
  void show_record_label(int column);
  void edit_command(int f);
  // Esc, 0 when printed, or a negative number.
  int print_found_record(int f, bool asked);
  void key_command(int f);
  void goto_command(int f);
  void mark(int column, char letter);
  // Blanks the marks of a record written and printed.
  void blank_marks();
  // A record found that only becomes a row of the held list, taken from
  // where it lies: "S".
  int list_in_place(std::span<const std::uint8_t> text);
  // Record r's verdict found ahead, acted on: kSearch, or nothing when the
  // record is to be read and matched here.
  std::optional<int> take_verdict(std::int32_t r);

  storage::CardFiles& files_;
  console::Console& con_;
  SearchState& state_;
  editor::EditorContext& editor_;
  SearchCounts counts_;
  ProbeList probes_;
  RecordScan scan_;
  // The record last read for the search, and the same when it has not been
  // put into the record buffer (nothing when it has).
  storage::RecordView view_;
  storage::RecordView untaken_;
  // While only rows of the held list are made of the records found, their
  // verdicts found ahead; ahead_last_ is the record last taken from them
  // without being read (0 when the last was read).
  std::optional<MatchAhead> ahead_;
  std::int32_t ahead_last_ = 0;
  unsigned records_since_poll_ = 0;
  // Set while the list is held for a file whose records no hook formats:
  // the records found need not go through the record buffer.
  bool list_in_place_ = false;
  // While the list is held, whether the marks are blank: then nothing else
  // draws there until the list is let go.
  bool marks_blank_ = false;

  int chosen_file_ = 0;  // the file of the key-entry screen
  int last_key_ = 'S';
  // Set while a file is read in file order: where the next record starts,
  // and where the file ended when its search began.
  bool in_file_order_ = false;
  std::int64_t next_position_ = 0;
  std::int64_t end_position_ = 0;
  // The last read in file order: where its record began, and whether the
  // file ended with it.
  std::int64_t record_position_ = 0;
  bool end_of_file_ = false;
  std::int32_t record_total_ = 0;  // N of the file being searched
  std::string title_;              // "Searching: " and the file's name
  bool output_stopped_ = false;    // a record found in this pass was not written
  bool output_uncommitted_ = false;  // records written to the output file wait for a commit
  editor::FoundList list_;
  // While the list is held: the record number the header is to show, and
  // its width.
  std::optional<std::pair<long, int>> held_number_;
};

}  // namespace fylo::search
