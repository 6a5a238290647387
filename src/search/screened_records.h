// The records of an indexed card file that its index does not screen out:
// each index block tested against the probe list, and only the records that
// pass handed on to be read and matched. The Search command and the batch
// companion both search this way.
#pragma once

#include <cstdint>
#include <functional>

#include "search/probe_list.h"
#include "search/search_figures.h"
#include "storage/card_files.h"

namespace fylo::search {

// Gets each record that passes; returns false to end the visit.
using PassingRecord = std::function<bool(std::int32_t r)>;

// Screens the index blocks of file f, whose records are 1 to total, in
// order, adding to counts.searched and counts.screened as it goes. A block
// that cannot be read screens nothing out: the text decides. keep_going,
// when given, is asked before each block with records that pass and every
// few hundred blocks skipped whole; false ends the visit.
void visit_screened_records(storage::CardFiles& files, int f, const ProbeList& probes, std::int32_t total,
                            SearchCounts& counts, const PassingRecord& visit,
                            const std::function<bool()>& keep_going = {});

}  // namespace fylo::search
