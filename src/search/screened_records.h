// The records of an indexed card file that its index does not screen out:
// each index block tested against the probe list, and only the records that
// pass handed on to be read and matched. The Search command and the batch
// companion both search this way.
#pragma once

#include <cstdint>
#include <functional>

#include "search/probe_list.h"
#include "storage/card_files.h"

namespace fylo::search {

struct SearchCounts {
  std::int32_t found = 0;     // records that matched
  std::int32_t searched = 0;  // records covered, screened out or read
  std::int32_t screened = 0;  // records that passed the screen and were read
};

// Gets each record that passes; returns false to end the visit.
using PassingRecord = std::function<bool(std::int32_t r)>;

// Screens the index blocks of file f, whose records are 1 to total, in
// order, adding to counts.searched and counts.screened as it goes. A block
// that cannot be read screens nothing out: the text decides.
void visit_screened_records(storage::CardFiles& files, int f, const ProbeList& probes, std::int32_t total,
                            SearchCounts& counts, const PassingRecord& visit);

}  // namespace fylo::search
