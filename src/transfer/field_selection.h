// Files > Fields: choosing the fields, and their order, that copies of a
// file's records keep.
#pragma once

#include <string_view>

#include "console/console.h"
#include "storage/card_files.h"

namespace fylo::transfer {

// The order as typed made valid for a file of `fields` fields: at most that
// many letters, upper-cased, up to the first that names no field.
std::string valid_field_order(std::string_view typed, int fields);

// The Fields command: f a file number, or -1 to ask.
void select_fields(console::Console& con, storage::CardFiles& files, int f);

}  // namespace fylo::transfer
