// Laying a record text out into the line buffer: word wrap at the right
// margin, the margins from the record's prefix or the file, one group of
// lines per field with its name in columns 0-8.
#pragma once

#include <cstdint>
#include <span>

#include "editor/line_buffer.h"
#include "editor/record_form.h"

namespace fylo::editor {

// margin_choice 0 or more takes the margins from the record's margin prefix
// or else the file; a negative choice keeps lines.margins and skips a prefix.
// The text is read up to its NUL (or the end of the span). A record with
// fewer field separators than the file has fields gains them at its end, in
// the text itself, as room in the span allows. Returns the position of the
// cursor marker (byte 3), or line 0 at the left margin when there is none,
// or where the lines end when the marker lay in the text past them.
CursorPosition layout_record(const RecordForm& form, std::span<std::uint8_t> text,
                             LineBuffer& lines, int margin_choice);

}  // namespace fylo::editor
