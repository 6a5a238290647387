// The record editor's way in and out: a record in the record buffer is laid
// out, edited on the screen, and gathered back into the buffer.
#pragma once

#include <cstdint>
#include <span>

#include "editor/key_loop.h"
#include "editor/record_editor.h"
#include "storage/file_slot.h"

namespace fylo::editor {

// Edits the record text in record (the record buffer, NUL-terminated) of the
// file in slot. Returns outcome::kEnd, kNext or kPrevious with the gathered
// text in record, or kAbort, after which the caller writes nothing. A file
// that may not be edited gives kAbort without showing the editor.
char edit_record(EditorContext& context, const storage::FileSlot& slot, int file_number,
                 std::span<std::uint8_t> record);

}  // namespace fylo::editor
