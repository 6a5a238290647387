// Record ranges, field lists and the walk over a file's records.
#include "fylotool/record_walk.h"

#include <charconv>

#include "fylotool/diagnostics.h"
#include "fylotool/record_codec.h"
#include "fylotool/table_format.h"
#include "storage/record_text.h"

namespace fylo::tool {
namespace {

// Reads the range and field-list arguments of a command and walks a file's records with them. Both
// parsers go through parse_number, which takes whole numbers from 1 and nothing around them. The
// columns from parse_field_list index the list that column_names returns, so both must come from
// the same slot. walk_records reads every record into the one record buffer of the open-file table
// and hands visit a view of it, so a visitor must copy what it wants to keep past the next read.
std::optional<std::int32_t> parse_number(std::string_view text) {
  std::int32_t n = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), n);
  // The end check refuses "12x", which from_chars would accept as 12; empty text and a number too
  // large for 32 bits come back as errors.
  if (error != std::errc() || end != text.data() + text.size() || n < 1) return std::nullopt;
  return n;
}

bool same_name(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    // Only ASCII letters are folded. The bytes of other UTF-8 characters must match exactly, so
    // "É" and "é" are different names.
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

}  // namespace

std::optional<RecordRange> parse_record_range(std::string_view text) {
  // The first dash divides the text, so "-4" means up to record 4, not a negative number, and
  // "3-5-7" fails because "5-7" is no number.
  const std::size_t dash = text.find('-');
  if (dash == std::string_view::npos) {
    const auto n = parse_number(text);
    if (!n) return std::nullopt;
    return RecordRange{*n, *n};
  }
  RecordRange range;
  const std::string_view from = text.substr(0, dash), to = text.substr(dash + 1);
  // A side left out keeps its default, so "10-" runs from 10 to INT32_MAX; a dash alone is
  // refused.
  if (from.empty() && to.empty()) return std::nullopt;
  if (!from.empty()) {
    const auto n = parse_number(from);
    if (!n) return std::nullopt;
    range.first = *n;
  }
  if (!to.empty()) {
    const auto n = parse_number(to);
    if (!n) return std::nullopt;
    range.last = *n;
  }
  if (range.last < range.first) return std::nullopt;
  return range;
}

std::vector<std::string> column_names(const storage::FileSlot& slot) {
  std::vector<std::string> names;
  // Entry 0 of the table is passed over since fields count from 1, and the second test keeps k
  // inside the table whatever the slot's count says.
  for (int k = 1; k <= slot.number_of_fields && k < storage::kFieldTableEntries; ++k) {
    const auto& entry = slot.fields.names[static_cast<std::size_t>(k)];
    // A name that fills its whole entry has no zero byte, so the length bounds the scan.
    std::size_t length = 0;
    while (length < storage::kFieldNameLength && entry[length] != '\0') ++length;
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(entry.data());
    names.push_back(field_value({bytes, length}, true));
  }
  if (names.empty()) names.emplace_back(kTextColumn);
  return names;
}

std::optional<std::vector<std::size_t>> parse_field_list(std::string_view list, const std::vector<std::string>& names,
                                                         std::string& error) {
  std::vector<std::size_t> columns;
  while (true) {
    const std::size_t comma = list.find(',');
    const std::string_view item = list.substr(0, comma);
    std::optional<std::size_t> column;
    // Names are tried before numbers: a field called "2" wins over the second column, and of two
    // equal names the first is taken.
    for (std::size_t i = 0; i < names.size() && !column; ++i)
      if (same_name(item, names[i])) column = i;
    if (!column) {
      if (const auto n = parse_number(item); n && static_cast<std::size_t>(*n) <= names.size())
        column = static_cast<std::size_t>(*n) - 1;
    }
    if (!column) {
      error = "no field \"" + std::string(item) + "\" (the fields are";
      for (const std::string& name : names) error += " " + name;
      error += ")";
      return std::nullopt;
    }
    // The order of the list and its repeats are kept: "3,1,3" gives 2, 0, 2.
    columns.push_back(*column);
    if (comma == std::string_view::npos) return columns;
    list.remove_prefix(comma + 1);
  }
}

bool walk_records(storage::CardFiles& files, int f, RecordRange range, const RecordVisit& visit,
                  const UnreadableRecord& unreadable) {
  storage::FileSlot& s = files.slot(f);
  const auto text = files.record_buffer();
  if (s.file_type == storage::file_type::kVlr && !s.indexed()) {
    // Without its index a VLR file can only be read in file order.
    std::int64_t position = s.data_start;
    // Counting starts at 1 even when the range starts later, because the earlier records must be
    // read to get to it.
    for (std::int32_t r = 1; r <= range.last; ++r) {
      const storage::ReadResult read = files.read_record(f, static_cast<std::int32_t>(position));
      if (!read.ok()) {
        unreadable(r, read.status);
        return false;
      }
      // The end of the file can come with a last record still in the buffer; that one is visited
      // below before the walk ends.
      if (read.end_of_file && text[0] == storage::kTextEnd) return true;  // only zero bytes were left
      // Only the first read names a position; the later ones pass -1 and go on from where the one
      // before stopped.
      position = -1;
      if (r >= range.first && !visit(r, text)) return true;
      if (read.end_of_file) return true;
    }
    return true;
  }
  bool all_read = true;
  const std::int32_t last = std::min(range.last, files.record_count(f));
  for (std::int32_t r = range.first; r <= last; ++r) {
    const storage::ReadResult read = files.read_record(f, r);
    // A number without a record is a gap, not a failure, so all_read stays true.
    if (read.status.kind() == storage::Failure::kNoRecord) continue;
    if (!read.ok()) {
      unreadable(r, read.status);
      all_read = false;
      continue;
    }
    if (!visit(r, text)) break;
  }
  return all_read;
}

void report_unreadable(std::string_view file, std::int32_t r, const storage::Status& status) {
  const bool damaged = status.kind() == storage::Failure::kDamaged;
  report(file, "record " + std::to_string(r) + ": " + status_text(status) +
                   (damaged ? " (fylotool check tells more)" : ""));
}

std::string first_line(std::span<const std::uint8_t> text) {
  std::size_t end = storage::text_start(text);
  const std::size_t begin = end;
  // Attribute codes do not end the line; field_value drops them afterwards.
  while (end < text.size() && end < storage::kMaxTextLength) {
    const std::uint8_t b = text[end];
    if (b == storage::kTextEnd || b == storage::kHardLineEnd || b == storage::kSoftLineEnd ||
        b == storage::kFieldSeparator)
      break;
    ++end;
  }
  return field_value(text.subspan(begin, end - begin), false);
}

}  // namespace fylo::tool
