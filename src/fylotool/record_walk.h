// Walking the records of an open card file in order, and the choices of
// the export: which records (FROM-TO) and which fields (--fields).
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "storage/card_files.h"

namespace fylo::tool {

struct RecordRange {
  std::int32_t first = 1;
  std::int32_t last = INT32_MAX;
};
// "FROM-TO", "FROM-", "-TO" or "N"; nullopt when it is none of them.
std::optional<RecordRange> parse_record_range(std::string_view text);

// The field names of the slot, as UTF-8; one column "Text" for a file
// without fields.
std::vector<std::string> column_names(const storage::FileSlot& slot);

// The 0-based columns that LIST names: field names (without regard to case)
// or numbers from 1, separated by commas. nullopt after setting error.
std::optional<std::vector<std::size_t>> parse_field_list(std::string_view list, const std::vector<std::string>& names,
                                                         std::string& error);

// Reads each record in range of file f into the record buffer and calls
// visit with its number and text; stops when visit returns false. A record
// that cannot be read goes to unreadable, and the walk goes on with the next
// (a file read in file order cannot go on, and ends). Returns whether every
// record in range was read.
using RecordVisit = std::function<bool(std::int32_t, std::span<const std::uint8_t>)>;
using UnreadableRecord = std::function<void(std::int32_t, const storage::Status&)>;
bool walk_records(storage::CardFiles& files, int f, RecordRange range, const RecordVisit& visit,
                  const UnreadableRecord& unreadable);
// Tells an unreadable record on standard error, with its number.
void report_unreadable(std::string_view file, std::int32_t r, const storage::Status& status);

// The first line of a record as the found-record list shows it, in UTF-8.
std::string first_line(std::span<const std::uint8_t> text);

}  // namespace fylo::tool
