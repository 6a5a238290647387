// Showing a storage failure to the user: its text where the system shows
// that text, then a wait for Enter.
#pragma once

#include "console/console.h"
#include "storage/status.h"

namespace fylo::files {

// Shows status's message (nothing for ok or an empty message) and waits for
// Enter; the message rows are blank afterwards.
void show_failure(console::Console& con, const storage::Status& status);

}  // namespace fylo::files
