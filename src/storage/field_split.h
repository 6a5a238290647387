// Splitting a record's text into its fields: field 1 starts where the text
// proper starts, and each field separator (18) starts the next field, one 13
// or 10 right after it being skipped. Fields 1 to 32 are told apart; the
// text after the 31st separator all belongs to field 32.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "storage/file_slot.h"

namespace fylo::storage {

inline constexpr int kLastSplitField = 32;

// Entry k points at field k; entry 0 and every field not present point at an
// empty text. The pointers are into the text given and stay valid while it
// is unchanged. A field runs up to the next 18 or zero byte.
using FieldPointers = std::array<const std::uint8_t*, kFieldTableEntries>;

FieldPointers split_fields(std::span<const std::uint8_t> text);

// The length of the field at p: the bytes before the next 18 or zero byte,
// at most 4800.
std::size_t field_length(const std::uint8_t* p);

}  // namespace fylo::storage
