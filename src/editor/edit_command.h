// The Edit command: ask for a record number, edit that record (or a new
// one after the last), save it, and go on to the next or previous record or
// ask again, until the user leaves the prompt with Esc.
#pragma once

#include "editor/record_editor.h"
#include "storage/card_files.h"

namespace fylo::editor {

// Runs the Edit command on open file f, which check_editable has accepted.
void edit_records(EditorContext& context, storage::CardFiles& files, int f);

// The empty record of a file with n fields, n separators and a carriage
// return, at the start of the record buffer; nothing for a file without
// fields, whose empty record is an empty text.
void make_blank_record(storage::CardFiles& files, int f);

}  // namespace fylo::editor
