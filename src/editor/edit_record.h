// The record editor's way in and out: a record in the record buffer is laid
// out, edited on the screen, and gathered back into the buffer.
#pragma once

#include <cstdint>
#include <span>

#include "editor/key_loop.h"
#include "editor/record_editor.h"
#include "storage/card_files.h"

namespace fylo::editor {

// Edits the record in the record buffer as a record of open file f.
// Returns outcome::kEnd, kNext or kPrevious with the gathered text in the
// record buffer, or kAbort, after which the caller writes nothing. A file
// that may not be edited gives kAbort without showing the editor.
char edit_record(EditorContext& context, storage::CardFiles& files, int f);

}  // namespace fylo::editor
