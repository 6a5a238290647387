// A file's field order: the letters of the fields that copies keep, in the
// order they keep them (A for field 1). An empty order keeps every record as
// it is. It lives in the slot's field tables and is emptied when the file is
// opened; it is never stored in the file.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "storage/file_slot.h"

namespace fylo::storage {

// The slot's field order as a text.
std::string_view field_order(const FileSlot& slot);

// Rewrites the record text in place by the slot's field order: each chosen
// field's text followed by a field separator and a 13, with no margin
// prefix, at most 4800 characters (the fields that do not fit are left
// out). text must be the record buffer or a buffer of its size; nothing
// changes when the order is empty or the file has no fields.
void apply_field_selection(const FileSlot& slot, std::span<std::uint8_t> text);

}  // namespace fylo::storage
