// fylotool search: the Search command's keys, index screening and matching
// over card files, with grep's output and exit codes.
#include <memory>
#include <optional>

#include "fylotool/card_access.h"
#include "fylotool/commands.h"
#include "fylotool/diagnostics.h"
#include "fylotool/record_codec.h"
#include "fylotool/table_writer.h"
#include "search/key_entry.h"
#include "search/match_ahead.h"
#include "search/probe_list.h"
#include "search/record_scan.h"
#include "search/screened_records.h"
#include "search/search_keys.h"

namespace fylo::tool {
namespace {

// A key in code page 437, checked once for all files.
struct Key {
  std::string field;  // empty: the Global line
  std::vector<std::uint8_t> bytes;
};

// Puts the Global key, if given, before the field keys, under an empty field name. One bad key
// refuses the whole search before a file is opened.
std::optional<std::vector<Key>> encode_keys(const SearchOptions& o) {
  std::vector<std::pair<std::string, std::string>> given = o.field_keys;
  if (!o.key.empty()) given.insert(given.begin(), {"", o.key});
  std::vector<Key> keys;
  for (const auto& [field, text] : given) {
    // Default options replace nothing: a character without a byte is an error here, not a search
    // for "?".
    const EncodedValue encoded = encode_value(text, {});
    const std::string line = field.empty() ? "the key" : "the key of " + field;
    if (!encoded.ok()) {
      report("", line + ": " + encoded.error);
      return std::nullopt;
    }
    // The limit counts encoded bytes, so "é" is one although it takes two in UTF-8. fill_key_lines
    // copies the bytes without a check of its own and relies on this one.
    if (encoded.bytes.empty() || encoded.bytes.size() > search::kKeyLength) {
      report("", line + " must have 1 to " + std::to_string(search::kKeyLength) + " characters");
      return std::nullopt;
    }
    keys.push_back({field, encoded.bytes});
  }
  return keys;
}

// The key lines of one file: the Global line and the lines of the fields
// named. False after reporting a field the file does not have.
bool fill_key_lines(CardAccess& card, const std::vector<Key>& keys, search::SearchKeys& lines) {
  lines.erase_all();
  const std::vector<std::string> names = column_names(card.slot());
  const int field_lines = search::field_lines_of(card.slot());
  for (const Key& key : keys) {
    int line = search::kGlobalLine;
    if (!key.field.empty()) {
      std::string error;
      const auto column = card.slot().number_of_fields > 0 ? parse_field_list(key.field, names, error) : std::nullopt;
      // The name is parsed as a list, so "1,2" gives two columns and is refused; a column past the
      // file's key lines is refused too.
      if (!column || column->size() != 1 || static_cast<int>((*column)[0]) >= field_lines) {
        report(card.shown(), column ? "only fields 1 to 15 have key lines" : "no field \"" + key.field + "\"");
        return false;
      }
      line = static_cast<int>((*column)[0]) + 1;
    }
    auto target = lines.line(line);
    std::copy(key.bytes.begin(), key.bytes.end(), target.begin());
    // The zero byte ends the key, so a line needs room for one byte more than the longest key.
    target[key.bytes.size()] = '\0';
  }
  // Parsing comes last, when every line has its text.
  lines.parse_search_keys(field_lines);
  return true;
}

// Writes the results of all files in the form the options choose: counts or file names alone, else
// table rows, whole paragraphs or one line per record. It keeps a reference to the options, which
// must outlive it. out_ is declared before the writers made from it, so it is built before them
// and destroyed after them.
class SearchOutput {
 public:
  explicit SearchOutput(const SearchOptions& o) : o_(o), out_(stdout) {
    if (o.format) writer_ = make_table_writer(*o.format, out_);
    if (o.full) paragraph_ = make_table_writer(Format::kText, out_);
  }
  ~SearchOutput() {
    if (writer_) writer_->end();
  }
  void found(const CardAccess& card, std::int32_t r, std::span<const std::uint8_t> text,
             const std::vector<std::string>& names, bool first) {
    // The text is not looked at in these modes, so found may be called with an empty span.
    if (o_.count || o_.names_only) return;
    if (writer_) {
      // The table begins with a file's first found record, so a file without one adds no field
      // names.
      if (first) writer_->begin(names, card.shown());
      writer_->record(r, record_values(text, names.size(), o_.keep_codes));
    } else if (paragraph_) {
      out_.write(card.shown() + ":" + std::to_string(r) + ":\n");
      paragraph_->record(r, record_values(text, names.size(), o_.keep_codes));
    } else {
      out_.write(card.shown() + ":" + std::to_string(r) + ": " + first_line(text) + "\n");
    }
  }
  void file_done(const CardAccess& card, std::int32_t count) {
    // A count is written even when it is 0, but a name only for a file with a record found.
    if (o_.count) out_.write(card.shown() + ":" + std::to_string(count) + "\n");
    else if (o_.names_only && count > 0) out_.write(card.shown() + "\n");
  }
  bool flush() { return out_.flush(); }

 private:
  const SearchOptions& o_;
  OutputSink out_;
  std::unique_ptr<TableWriter> writer_;
  std::unique_ptr<TableWriter> paragraph_;
};

struct FileSearch {
  std::int32_t found = 0;
  bool all_read = true;  // else an unreadable record was told and passed over
};

// Searches one open file: through its index when it has one, else record by
// record.
FileSearch search_file(CardAccess& card, const search::SearchKeys& keys, const SearchOptions& o,
                       SearchOutput& output) {
  storage::CardFiles& files = card.files();
  storage::FileSlot& slot = card.slot();
  const int field_lines = search::field_lines_of(slot);
  const std::vector<std::string> names = column_names(slot);
  FileSearch result;
  const search::RecordScan scan(keys, field_lines);
  // Returning false ends the walk: with names_only the first record found settles the file. The
  // comparison with 0 must come before the count goes up, as it marks the file's first record.
  const auto found = [&](std::int32_t r, std::span<const std::uint8_t> text) {
    output.found(card, r, text, names, result.found == 0);
    ++result.found;
    return !o.names_only;
  };
  const auto examine = [&](std::int32_t r, std::span<const std::uint8_t> text) {
    // True means go on, so a record that does not match returns true at once and only a match
    // reaches found.
    return !search::record_matches(scan, keys, text, field_lines) || found(r, text);
  };
  const auto unreadable = [&](std::int32_t r, const storage::Status& status) {
    report_unreadable(card.shown(), r, status);
    result.all_read = false;
  };
  if (!slot.indexed()) {
    // The empty range stands for records 1 to INT32_MAX, the whole file.
    walk_records(files, kCardSlot, {}, examine, unreadable);
    return result;
  }
  const search::ProbeList probes = search::build_probe_list(keys, field_lines);
  search::SearchCounts counts;
  const std::int32_t total = files.record_count(kCardSlot);
  // Counting, or naming the files with a record found, needs no record's
  // text: helpers may match the records ahead.
  std::optional<search::MatchAhead> ahead;
  if ((o.count || o.names_only) && search::MatchAhead::helps())
    if (auto reader = storage::RecordRunReader::of(files, kCardSlot))
      ahead.emplace(std::move(*reader), scan, keys, field_lines, total);
  // A verdict of kNo or kYes settles the record without reading it here. With any other verdict,
  // or without helpers, the record is read and examined in full.
  const auto visit = [&](std::int32_t r) {
    if (ahead) {
      const search::MatchAhead::Verdict verdict = ahead->verdict(r).verdict;
      if (verdict == search::MatchAhead::Verdict::kNo) return true;
      // No text is at hand, which is allowed because ahead exists only with count or names_only.
      if (verdict == search::MatchAhead::Verdict::kYes) return found(r, {});
    }
    const storage::ReadResult read = files.read_record(kCardSlot, r);
    if (read.status.kind() == storage::Failure::kNoRecord) return true;
    if (read.ok()) return examine(r, files.record_buffer());
    unreadable(r, read.status);
    return true;
  };
  files.start_read_ahead(kCardSlot);
  // The probes only narrow down which records are visited; visit still decides on each of them.
  // Reading ahead is started just before this call and stopped just after it.
  search::visit_screened_records(files, kCardSlot, probes, total, counts, visit);
  files.stop_read_ahead();
  return result;
}

}  // namespace

int run_search(const SearchOptions& o) {
  const auto keys = encode_keys(o);
  if (!keys) return exit_code::kError;
  bool found = false, failed = false;
  {
    SearchOutput output(o);
    for (const std::string& file : o.files) {
      CardAccess card(file);
      search::SearchKeys lines;
      // A file that cannot be opened or lacks a named field is passed over, and the remaining
      // files are still searched.
      if (!card.open(Access::kRead) || !fill_key_lines(card, *keys, lines)) {
        failed = true;
        continue;
      }
      const FileSearch searched = search_file(card, lines, o, output);
      failed = failed || !searched.all_read;
      found = found || searched.found > 0;
      output.file_done(card, searched.found);
    }
    if (!output.flush()) {
      report("", "standard output cannot be written");
      return exit_code::kError;
    }
  }
  // Failure outranks success: with records found in two files and a third that could not be
  // opened, the exit code is kError.
  return failed ? exit_code::kError : found ? exit_code::kOk : exit_code::kNotFound;
}

}  // namespace fylo::tool
