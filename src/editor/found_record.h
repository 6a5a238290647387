// Showing a record that a search found: as one line of a list (Topline) or
// laid out as a page on rows 2-22 (Page).
#pragma once

#include <cstdint>
#include <span>

#include "console/console.h"
#include "editor/found_list.h"
#include "editor/line_buffer.h"
#include "editor/record_form.h"
#include "storage/card_files.h"

namespace fylo::editor {

namespace display_form {
inline constexpr char kPage = 'P';
inline constexpr char kTopline = 'T';
}  // namespace display_form

// number is the record number printed in the Topline form, a row of the
// list. The Page form lays the text out in lines.
void show_found_record(console::Console& con, const RecordForm& form,
                       std::span<std::uint8_t> text, std::int32_t number, char display,
                       FoundList& list, LineBuffer& lines);
// A record of open file f, usually the record buffer.
void show_found_record(console::Console& con, storage::CardFiles& files, int f, std::span<std::uint8_t> text,
                       std::int32_t number, char display, FoundList& list, LineBuffer& lines);

}  // namespace fylo::editor
