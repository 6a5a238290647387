// The search pass, the visits of one file and the results menu.
#include "search/search_driver.h"

#include <algorithm>
#include <array>
#include <string>

#include "console/menu_bar.h"
#include "console/messages.h"
#include "console/prompts.h"
#include "editor/edit_record.h"
#include "editor/found_record.h"
#include "editor/help_screens.h"
#include "editor/save_record.h"
#include "editor/goto_record.h"
#include "index/signature.h"
#include "search/key_entry.h"
#include "search/output_file.h"
#include "search/record_matcher.h"
#include "search/search_options.h"
#include "files/file_selection.h"
#include "files/open_file_list.h"
#include "files/show_failure.h"
#include "storage/storage_messages.h"

namespace fylo::search {
namespace {

using console::Console;
namespace key = console::key;

constexpr int kSearch = 'S';
constexpr std::uint8_t kRuleCharacter = 196;
constexpr std::string_view kOutputStopped =
    "No more records go to the output file.  <Enter> search on;  <Esc> stop search";
constexpr int kWrittenColumn = 78;
constexpr int kPrintedColumn = 79;

constexpr std::array<std::string_view, 9> kResultsDescriptions{
    "Continue search",
    "Edit record",
    "Display search key",
    "Move forward to next record",
    "Move backward to previous record",
    "Goto a record",
    "Print current record",
    "Write current record to output file",
    "Quit search",
};
constexpr console::MenuTable kResultsMenu{"Search  Edit  Key  Forward  Backward  Goto  Print  Write  Quit ",
                                          kResultsDescriptions, editor::show_editor_help};

int field_count_of(const storage::FileSlot& s) { return field_lines_of(s); }

// A file with neither record numbers nor an index to find them by is read
// from its start to its end.
bool read_in_file_order(const storage::FileSlot& s) {
  return !s.indexed() && (s.file_type == storage::file_type::kVlr || s.is_foreign());
}

int next_open_file(storage::CardFiles& files, int after) {
  for (int k = after + 1; k <= storage::kLastUserFile; ++k)
    if (files.slot(k).is_open()) return k;
  return 0;
}

}  // namespace

SearchDriver::SearchDriver(storage::CardFiles& files, SearchState& state, editor::EditorContext& editor)
    : files_(files), con_(editor.con), state_(state), editor_(editor) {}

void SearchDriver::search_files() {
  if (files::first_open_file(files_) == 0) {
    console::report_no_file_open(con_);
    return;
  }
  const int chosen = files::choose_file(con_, files_, -1, "to search");
  if (chosen == files::kEscape) {
    console::clear_message_area(con_);
    return;
  }
  chosen_file_ = chosen;
  while (enter_search_keys(con_, files_, state_, chosen) != entry_result::kQuit) {
    counts_ = SearchCounts{};
    output_stopped_ = false;
    for (int f = chosen; f != 0; f = next_open_file(files_, f)) {
      search_file(f);
      const int next = next_open_file(files_, f);
      if (next == 0 || f == storage::kLastUserFile || chosen == storage::kLastUserFile) break;
      if (end_of_search_prompt(f, next) == key::kEsc) break;
    }
    state_.keys.restore_key_operators();
    if (state_.options.count == 'Y' && !state_.browsing()) show_counts();
  }
  console::clear_screen(con_);
  files::show_open_files(con_, files_);
}

void SearchDriver::show_counts() {
  console::clear_message_area(con_);
  console::write_text(con_, console::kMessageRow, 0, con_.colors.attr_normal, 0, counts_row(counts_));
  console::wait_for_any_key_at(con_, console::kPromptRow, 0, con_.colors.attr_reverse);
  console::clear_message_area(con_);
}

int SearchDriver::end_of_search_prompt(int searched, int next) {
  console::show_message(con_, "End of search of file ");
  files::print_file_name(con_, files_, searched);
  con_.set_cursor(console::kPromptRow, 0);
  con_.print("Press <Esc> to quit;  <Enter> to search ");
  files::print_file_name(con_, files_, next);
  int k = 0;
  do {
    k = con_.get_key();
    if (k == 0) {
      con_.get_key();  // an extended key's scan code
      k = 0;
    }
  } while (k != key::kEsc && k != key::kEnter);
  console::clear_message_area(con_);
  return k;
}

int SearchDriver::search_file(int f) {
  storage::FileSlot& s = files_.slot(f);
  probes_ = build_probe_list(state_.keys, field_count_of(s));
  scan_ = RecordScan(state_.keys, field_count_of(s));
  s.cached_block = -1;
  console::clear_screen(con_);
  list_.restart();
  in_file_order_ = read_in_file_order(s);
  show_search_header(f);
  record_total_ = files_.record_count(f);
  last_key_ = kSearch;
  // Found records that only go to the screen's list, with no menu between
  // them, need drawing only as fast as the screen is looked at.
  list_.hold(state_.options.mode == search_mode::kAutomatic && state_.options.display == display::kTopline &&
             !state_.options.sends_to_file() && !state_.options.sends_to_printer());
  const editor::CommandHooks* hooks = editor_.hooks;
  const bool formatted = hooks != nullptr && hooks->format_reference &&
                         (!hooks->formats_references || hooks->formats_references(f));
  list_in_place_ = list_.holding() && !state_.browsing() && !formatted;
  marks_blank_ = false;
  // The records and index blocks are taken in file order: read ahead, and
  // stop on every way out.
  struct ReadAhead {
    storage::CardFiles& files;
    ~ReadAhead() { files.stop_read_ahead(); }
  } read_ahead{files_};
  files_.start_read_ahead(f);
  untaken_ = {};
  ahead_last_ = 0;
  if (list_in_place_ && !in_file_order_ && MatchAhead::helps())
    if (auto reader = storage::RecordRunReader::of(files_, f)) {
      ahead_.emplace(std::move(*reader), scan_, state_.keys, field_count_of(s), record_total_);
      list_.take_missing_text_from([this](std::int32_t r) { return ahead_->reread(r); });
    }
  if (in_file_order_)
    visit_in_file_order(f);
  else if (state_.browsing() || !s.indexed())
    visit_one_by_one(f);
  else
    visit_screened(f);
  list_.settle();
  list_.take_missing_text_from({});
  ahead_.reset();
  // The record buffer ends the search holding the last record read, as
  // reading each into it would leave it.
  if (ahead_last_ > 0) {
    const storage::ReadResult last = files_.read_record(f, ahead_last_);
    if (!last.ok() && last.status.kind() != storage::Failure::kNoRecord) files::show_failure(con_, last.status);
  } else {
    files_.take_record(untaken_);
  }
  untaken_ = {};
  ahead_last_ = 0;
  show_held();
  list_.hold(false);
  list_in_place_ = false;
  marks_blank_ = false;
  last_key_ = end_output(last_key_);
  return last_key_;
}

void SearchDriver::visit_in_file_order(int f) {
  storage::FileSlot& s = files_.slot(f);
  // Records that this search appends to its own file lie past this end.
  end_position_ = s.source.size();
  next_position_ = s.data_start;
  current() = -1;
  end_of_file_ = false;
  // The last record of a foreign file may have no delimiter after it: it
  // ends where the file ended, not at the end of a record appended to it.
  struct ReadEnd {
    storage::FileSlot& slot;
    ~ReadEnd() { slot.foreign.read_end = -1; }
  } read_end{s};
  s.foreign.read_end = end_position_;
  while (!end_of_file_ && last_key_ != key::kEsc && next_position_ < end_position_) {
    last_key_ = examine_record(f, -1);
    if (last_key_ == 0) break;  // nothing was left to read
    ++counts_.searched;
  }
}

void SearchDriver::visit_one_by_one(int f) {
  // The current record number is the loop position: Forward, Backward and
  // Goto move the search on from the record they showed.
  for (current() = 1; current() <= record_total_ && last_key_ != key::kEsc; ++current()) {
    last_key_ = examine_record(f, current());
    ++counts_.searched;
  }
}

void SearchDriver::visit_screened(int f) {
  const auto visit = [this, f](std::int32_t r) {
    current() = r;
    last_key_ = examine_record(f, r);
    return last_key_ != key::kEsc;
  };
  // Between blocks: blocks skipped whole read no record and poll no key.
  const auto keep_going = [this] {
    if (!con_.keep_going()) {
      last_key_ = key::kEsc;
      return false;
    }
    if (list_.due()) show_held();
    return true;
  };
  visit_screened_records(files_, f, probes_, record_total_, counts_, visit, keep_going);
}

SearchDriver::Read SearchDriver::read_for_search(int f, std::int32_t r) {
  const auto failed = [&](const storage::Status& status) {
    // A damaged place holds no record of its own: passed by, as no record is.
    if (status.kind() == storage::Failure::kNoRecord || status.message() == storage::message::kPlaceDamaged)
      return Read::kNone;
    files::show_failure(con_, status);
    return Read::kFailed;
  };
  if (r >= 1) {
    storage::RecordView view;
    const storage::ReadResult read = files_.view_record(f, r, view);
    if (!read.ok()) {
      // Only a place without a record leaves the record buffer as it was.
      if (read.status.kind() != storage::Failure::kNoRecord) untaken_ = {};
      return failed(read.status);
    }
    view_ = view;
    untaken_ = view;
    return Read::kRecord;
  }
  untaken_ = {};
  storage::FileSlot& s = files_.slot(f);
  // The next record is asked for by its offset: writing to the output file
  // may have moved the file's position when the output file is this one.
  const storage::ReadResult read = files_.read_record(f, static_cast<std::int32_t>(next_position_));
  end_of_file_ = read.end_of_file;
  record_position_ = read.position;
  if (!read.ok()) return failed(read.status) == Read::kFailed ? Read::kFailed : Read::kEnd;
  view_ = {files_.record_buffer(), 0};
  const std::int64_t after = s.source.tell();
  if (after > next_position_) next_position_ = after;
  return read.end_of_file && storage::nothing_but_line_ends(files_.record_buffer()) ? Read::kEnd : Read::kRecord;
}

bool SearchDriver::matches(int f) const {
  return record_matches(scan_, state_.keys, view_.bytes, field_count_of(files_.slot(f)));
}

// A key is looked for before one record in kRecordsPerPoll: on a terminal
// the look reads the clock, which costs as much as matching a record.
bool SearchDriver::stop_typed() {
  constexpr unsigned kRecordsPerPoll = 16;
  if (++records_since_poll_ < kRecordsPerPoll) return false;
  records_since_poll_ = 0;
  if (!con_.key_pressed()) return false;
  const int k = con_.get_key();
  if (k == key::kEsc || k == 'Q' || k == 'q') return true;
  // Typed ahead during a long search: it is meant for no prompt yet.
  con_.flush_keyboard();
  return false;
}

void SearchDriver::format_reference(int f) {
  if (editor_.hooks != nullptr && editor_.hooks->format_reference) editor_.hooks->format_reference(f);
}

bool SearchDriver::read_to_show(int f, std::int32_t r) {
  const storage::ReadResult read = files_.read_record(f, r);
  if (read.ok()) {
    format_reference(f);
    return true;
  }
  if (read.status.kind() != storage::Failure::kNoRecord) {
    files::show_failure(con_, read.status);
    return false;
  }
  files_.record_buffer()[0] = storage::kTextEnd;  // no record there: shown empty
  return true;
}

int SearchDriver::examine_record(int f, std::int32_t r) {
  if (list_.due()) show_held();
  if (stop_typed()) return key::kEsc;
  if (ahead_)
    if (const std::optional<int> done = take_verdict(r)) return *done;
  ahead_last_ = 0;
  switch (read_for_search(f, r)) {
    case Read::kEnd:
      return 0;
    case Read::kNone:
      return kSearch;
    case Read::kFailed:
      return key::kEsc;
    case Read::kRecord:
      break;
  }
  if (!state_.browsing() && !matches(f)) return kSearch;
  ++counts_.found;
  if (list_in_place_) return list_in_place(view_.bytes);
  files_.take_record(view_);
  untaken_ = {};
  format_reference(f);
  show_record_number();
  show_record(f);
  return results_menu(f);
}

void SearchDriver::show_record(int f) {
  editor::show_found_record(con_, files_, f, files_.record_buffer(), shown_number(), state_.options.display, list_,
                            editor_.lines);
}

void SearchDriver::show_search_header(int f) {
  const std::uint8_t attr = con_.colors.attr_normal;
  title_ = state_.browsing() ? "Browsing:  " : "Searching: ";
  title_ += files_.slot(f).name();
  show_record_label(kRecordLabelColumn);
  const int out = output_file_of(files_, state_.options);
  std::string output = out > 0 ? "Output file: " + std::string(files_.slot(out).name()) : std::string();
  output.resize(std::min<std::size_t>(output.size(), kWrittenColumn - kOutputFileColumn));
  console::write_text(con_, 0, kOutputFileColumn, attr, console::kColumns - 1, output);
  con_.set_cursor(1, 0);
  con_.write_char_attr(console::kColumns, kRuleCharacter, attr);
}

void SearchDriver::show_record_label(int column) {
  const std::uint8_t attr = con_.colors.attr_normal;
  console::write_text(con_, 0, 0, attr, column - 1, std::string_view(title_).substr(0, static_cast<std::size_t>(column)));
  console::write_text(con_, 0, column, attr, kOutputFileColumn - 1, "Record: ");
}

void SearchDriver::show_record_number() {
  const long value = in_file_order_ ? static_cast<long>(record_position_) : static_cast<long>(current());
  const int width = in_file_order_ ? 6 : 5;
  if (list_.holding()) {
    held_number_ = {value, width};
    return;
  }
  draw_record_number(value, width);
}

// Drawn late, the header's number and the list's rows leave the cells that
// drawing them for each record would have left; the cursor stays where the
// record's results put it since.
void SearchDriver::show_held() {
  int row = 0;
  int column = 0;
  con_.get_cursor(row, column);
  if (held_number_) draw_record_number(held_number_->first, held_number_->second);
  held_number_.reset();
  list_.draw(con_);
  con_.set_cursor(row, column);
}

void SearchDriver::draw_record_number(long value, int width) {
  const RecordNumberPlace place = record_number_place(value, width);
  show_record_label(place.label_column);
  con_.set_cursor(0, place.number_column);
  con_.print_number(value, width);
  con_.hide_cursor();
}

void SearchDriver::mark(int column, char letter) {
  con_.set_cursor(0, column);
  con_.write_char_attr(1, static_cast<std::uint8_t>(letter),
                       letter == ' ' ? con_.colors.attr_normal : con_.colors.attr_reverse);
}

int SearchDriver::list_in_place(std::span<const std::uint8_t> text) {
  show_record_number();
  list_.add(con_, text, shown_number());
  blank_marks();
  return kSearch;
}

std::optional<int> SearchDriver::take_verdict(std::int32_t r) {
  // The rows of the run left behind are copied before its room is reused.
  if (ahead_->moves_on(r)) list_.settle();
  const MatchAhead::Answer answer = ahead_->verdict(r);
  if (answer.verdict == MatchAhead::Verdict::kUnknown) return std::nullopt;
  ahead_last_ = r;
  untaken_ = {};
  if (answer.verdict == MatchAhead::Verdict::kNo) return kSearch;
  ++counts_.found;
  show_record_number();
  list_.add_later(con_, answer.text, answer.row, shown_number());
  blank_marks();
  return kSearch;
}

void SearchDriver::blank_marks() {
  if (marks_blank_) {
    con_.set_cursor(0, kPrintedColumn);  // where blanking them leaves it
    return;
  }
  mark(kWrittenColumn, ' ');
  mark(kPrintedColumn, ' ');
  marks_blank_ = list_.holding();
}

int SearchDriver::results_menu(int f) {
  blank_marks();
  if (state_.options.sends_to_printer()) {
    const int printed = print_found_record(f, false);
    // Esc while the records found go to the printer ends the search.
    if (printed == key::kEsc && state_.options.mode == search_mode::kAutomatic) return key::kEsc;
  }
  if (state_.options.sends_to_file() && !output_stopped_ && output_found_record(f) == key::kEsc) return key::kEsc;
  if (state_.options.mode == search_mode::kAutomatic) return kSearch;

  int result = 0;
  const auto rows_stay = con_.keep_menu_rows();
  while (result == 0) {
    const int choice = console::menu_bar(con_, kResultsMenu, 0, console::kMessageRow, 0);
    switch (choice) {
      case 'S':
        result = kSearch;
        break;
      case 'E':
        edit_command(f);
        break;
      case 'K':
        key_command(f);
        break;
      case 'F':
        record_forward(f);
        break;
      case 'B':
        record_backward(f);
        break;
      case 'G':
        goto_command(f);
        break;
      case 'W':
        if (output_file_of(files_, state_.options) == 0) {
          console::report_output_file_unopened(con_);
        } else if (const auto stored = write_to_output_file(files_, state_.options, f)) {
          show_store_failures(*stored);
          if (stored->complete()) mark(kWrittenColumn, 'W');
        }
        break;
      case 'P':
        print_found_record(f, true);
        break;
      default:  // Quit or Esc
        result = key::kEsc;
        break;
    }
  }
  mark(kWrittenColumn, ' ');
  mark(kPrintedColumn, ' ');
  return result;
}

// "P" on row 0 once the record went to the printer.
int SearchDriver::print_found_record(int f, bool asked) {
  if (editor_.hooks == nullptr || !editor_.hooks->print_found_record) return -1;
  const int printed = editor_.hooks->print_found_record(f, shown_number(), asked);
  if (printed == 0) mark(kPrintedColumn, 'P');
  return printed;
}

void SearchDriver::show_store_failures(const files::StoreResult& stored) {
  for (const storage::Status* step : {&stored.written, &stored.indexed, &stored.synced, &stored.counted})
    files::show_failure(con_, *step);
}

// A record the output file does not take is shown once: the output stops
// for the rest of the pass, so that a full disk or a file without an index
// does not stop the search at every record found; Esc there stops it. The
// automatic mode, which shows no record, leaves the commit of the records
// it writes to the end of the file's search.
int SearchDriver::output_found_record(int f) {
  const files::Commit commit = state_.options.mode == search_mode::kAutomatic ? files::Commit::kLater : files::Commit::kNow;
  const auto stored = write_to_output_file(files_, state_.options, f, commit);
  if (!stored) return kSearch;
  if (stored->stored() && commit == files::Commit::kLater) output_uncommitted_ = true;
  if (stored->complete()) {
    mark(kWrittenColumn, 'W');
    files::show_failure(con_, stored->counted);
    return kSearch;
  }
  const storage::Status committed = commit_output();
  return stop_output({&stored->written, &stored->indexed, &stored->synced, &committed});
}

storage::Status SearchDriver::commit_output() {
  if (!output_uncommitted_) return {};
  output_uncommitted_ = false;
  return files::commit_files(files_, output_file_of(files_, state_.options));
}

int SearchDriver::end_output(int last_key) {
  const storage::Status committed = commit_output();
  if (committed.kind() != storage::Failure::kSync) {
    files::show_failure(con_, committed);  // a count from the source is only told
    return last_key;
  }
  return stop_output({&committed}) == key::kEsc ? key::kEsc : last_key;
}

int SearchDriver::stop_output(std::initializer_list<const storage::Status*> steps) {
  output_stopped_ = true;
  if (list_.holding()) show_held();  // the question comes over the records found so far
  const storage::Status* last = nullptr;
  for (const storage::Status* step : steps) {
    if (step->ok()) continue;
    if (last != nullptr) files::show_failure(con_, *last);
    last = step;
  }
  console::show_message(con_, last->message());
  console::write_text(con_, console::kPromptRow, 0, con_.colors.attr_reverse, console::kColumns - 1, kOutputStopped);
  con_.hide_cursor();
  int k = 0;
  do {
    k = con_.get_key();
    if (k == 0) con_.get_key();  // an extended key's scan code: no answer
  } while (k != key::kEnter && k != key::kEsc && k != 'Q' && k != 'q');
  console::clear_message_area(con_);
  return k == key::kEnter ? kSearch : key::kEsc;
}

void SearchDriver::edit_command(int f) {
  const storage::FileSlot& s = files_.slot(f);
  if (s.is_foreign() || (s.file_type == storage::file_type::kVlr && !s.indexed())) return;
  const char outcome = editor::edit_record(editor_, files_, f);
  if (outcome == editor::outcome::kEnd || outcome == editor::outcome::kNext ||
      outcome == editor::outcome::kPrevious) {
    // Saved as the Edit command saves: record, signatures, both files on the
    // disk, and any failure shown.
    (void)editor::save_record(con_, files_, f, current());
  }
  console::clear_screen(con_);
  list_.restart();
  show_record(f);
  show_search_header(f);
  show_record_number();
}

void SearchDriver::key_command(int f) {
  console::WorkAreaCopy saved;
  console::save_work_area(con_, saved);
  console::clear_screen(con_);
  SearchKeys& keys = state_.keys;
  const bool parsed = keys.parsed();
  keys.restore_key_operators();
  show_key_table(con_, files_, keys, f);
  console::wait_for_any_key_at(con_, console::kPromptRow, 0, con_.colors.attr_reverse);
  // Browsing leaves the lines as typed.
  if (parsed) keys.parse_search_keys(field_count_of(files_.slot(chosen_file_)));
  console::restore_work_area(con_, saved);
  console::clear_message_area(con_);
}

void SearchDriver::goto_command(int f) {
  if (editor::goto_record(editor_, files_, f, state_.options.display, list_) >= 0 && in_file_order_) {
    // The search goes on after the record gone to.
    const std::int64_t after = files_.slot(f).source.tell();
    if (after >= 0) next_position_ = after;
  }
  show_record_number();
  console::clear_message_area(con_);
}

void SearchDriver::record_forward(int f) {
  if (!in_file_order_ && current() < record_total_) {
    ++current();
    if (read_to_show(f, current())) show_record(f);
  }
  show_record_number();
}

void SearchDriver::record_backward(int f) {
  if (in_file_order_ || current() <= 1) return;
  --current();
  if (read_to_show(f, current())) show_record(f);
  show_record_number();
}

}  // namespace fylo::search
