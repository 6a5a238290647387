// Deciding on its text whether a record matches the parsed keys: each field
// line must be satisfied by its own field, and the Global line by the
// fields together (one of its sub-keys may be found in one field and another
// in the next). No sub-key is matched across a field separator.
#pragma once

#include <cstdint>
#include <span>

#include "search/search_keys.h"

namespace fylo::search {

// Whether the record text (up to its zero byte, at most 4800 bytes) matches
// keys parsed for a file with field_count fields (0 for a file without
// fields, whose whole text is field 1). The margin prefix is not text and
// is never matched.
bool match_record(const SearchKeys& keys, std::span<const std::uint8_t> text, int field_count);

}  // namespace fylo::search
