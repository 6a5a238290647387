// The search options screen, and which open file the output file is.
#pragma once

#include "search/search_state.h"
#include "console/console.h"
#include "storage/card_files.h"

namespace fylo::search {

// The output file's number, or 0 when none is chosen or no file is open
// under the chosen number.
int output_file_of(storage::CardFiles& files, const SearchOptions& options);

// Shows the options on rows 2-22 with their menu below until Quit or Esc;
// returns with rows 2-22 clear.
void search_options(console::Console& con, storage::CardFiles& files, SearchOptions& options);

}  // namespace fylo::search
