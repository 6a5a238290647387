// Gathering the lines of the line buffer back into a record text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "editor/line_buffer.h"
#include "editor/record_form.h"

namespace fylo::editor {

inline constexpr char kGatherWithMarker = 'C';
inline constexpr char kGatherWithoutMarker = 'N';

// Writes the record text of the lines (and of the overflow tail after them)
// into text, NUL-terminated, and returns its length: at most limit and at
// most text.size() - 1. The margin prefix leads the
// text when the margins in effect are not those the file's margins give, or
// when the text itself begins with a byte 5.
// Mode 'C' writes the cursor marker at the cursor; insertion, when not
// empty, is written at the cursor first (a block inserted), as far as the
// room the record's own text leaves within kMaxEditedLength allows. A cursor
// past the end of its line stands, for both, at that end.
std::size_t gather_record(const RecordForm& form, char mode, std::span<std::uint8_t> text,
                          const LineBuffer& lines, CursorPosition cursor,
                          std::span<const std::uint8_t> insertion = {},
                          std::size_t limit = kMaxEditedLength);

// The length of the whole text of the lines as gather_record would write it
// within limit: with its soft line ends when they fit, else without them.
// Above limit when the text does not fit at all; nothing is cut.
std::size_t gathered_length(const RecordForm& form, const LineBuffer& lines, std::size_t limit);

// How many characters a block inserted into the lines may have, so that the
// text stays within kMaxEditedLength (and limit): the room the record's own
// text leaves. The cursor marker is no text and takes none of it.
std::size_t insertion_room(const RecordForm& form, const LineBuffer& lines,
                           std::size_t limit = kMaxEditedLength);

}  // namespace fylo::editor
