// Sorting a range of records on their key texts: the key of one record, the
// keys of a whole range built in the sort area, and the sort of its table.
// Copying between files and printing both sort this way.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "console/console.h"
#include "storage/card_files.h"
#include "transfer/sort_area.h"

namespace fylo::transfer {

// The fields a sort orders by, 1 on; secondary 0 when there is none.
struct SortFields {
  int primary = 1;
  int secondary = 0;
};

// Writes the key string of a record, at offset within its range, into out
// (at least kLongestKeyString bytes) and returns its length with the zero
// byte. Without fields the key text is the first 20 characters after the
// margin prefix; with fields up to 15 of the primary field, then up to 15 of
// the secondary, each followed by a blank when it ends sooner. Only bytes 32
// to 127 are kept, letters folded to lower case; the others still count.
std::size_t write_key_string(std::span<std::uint8_t> out, int offset, std::span<const std::uint8_t> record,
                             bool with_fields, SortFields fields);

// Unloads any index held in memory and fills the sort area with the keys of
// records from to to of open file f. Returns the number of keys built, or
// -1 without building for a range of more than kSortLimit records. A record
// that cannot be read gets the key of an empty record; copying it later
// meets the failure and reports it.
int build_sort_keys(storage::CardFiles& files, int f, std::int32_t from, std::int32_t to, SortFields fields);

// Orders the first count entries of the sort table by their key texts: an
// insertion sort whose gap halves from count / 2, which decides the order
// of equal keys.
void sort_keys(SortArea area, int count);

// The range offset written in entry i's key string; -1 when it is not one
// from 0 to kSortLimit - 1, which the caller reports with report_sort_error.
int sorted_offset(const SortArea& area, int i);

// Shows the offset, the entry and the first bytes of its key string, and
// "Error sorting. Copy aborted!  ", and waits for Enter.
void report_sort_error(console::Console& con, const SortArea& area, int i);

}  // namespace fylo::transfer
