// The search browser's Goto: a record chosen by number, read and shown.
#pragma once

#include "editor/found_list.h"
#include "editor/record_editor.h"
#include "storage/card_files.h"

namespace fylo::editor {

// Asks "Goto Record: " for a record of open file f, reads it into the record
// buffer and shows it in the display form (display_form::kPage or kTopline,
// the list as show_found_record takes it). Returns the record number, or -1
// when the user pressed Esc or the record could not be read (the failure is
// shown): then the current record number stays as it was. A current record
// number below 0 (a file read without record numbers) stays below 0.
std::int32_t goto_record(EditorContext& context, storage::CardFiles& files, int f, char display,
                         FoundList& list);

}  // namespace fylo::editor
