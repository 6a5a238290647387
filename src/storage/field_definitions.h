// Field definition files (DEF): a card file whose record r defines field r
// of the card file with the same base name.
//
//   field 1  name: the characters before the first byte below 32, at most 8;
//            an empty field 1 keeps the name
//   field 2  kind: "NS" 2, "DS" 3, "TS" 4, "MS" 5 (first two characters, any
//            case); anything else 1
//   field 3  width, optionally "." and decimals (optional sign and digits);
//            the token ends at the first byte below 33
//   field 4  kind MS only: the mask, characters before the first byte below
//            32, at most 15; an empty mask makes the kind 1
//
// Width below 0 or above 77 becomes 0; then NS with width 0 or above 24 gets
// 24, DS with a width other than 8 or 10 gets 8, TS always 5. Decimals are
// set only when "." follows the width; below 0 or above width - 1 they are 0.
#pragma once

#include "storage/field_split.h"
#include "storage/file_slot.h"

namespace fylo::storage {

class CardFiles;

inline constexpr int kMaxDefinitionRecords = 26;
inline constexpr int kMaxFieldWidth = 77;
inline constexpr int kNumberWidth = 24;
inline constexpr int kDateWidth = 8;
inline constexpr int kLongDateWidth = 10;
inline constexpr int kTimeWidth = 5;

// Applies one definition record, already split, to field number field.
void apply_field_definition(FieldTables& tables, int field, const FieldPointers& definition);

// Reads the definition records of the open file d (up to 26, stopping at an
// empty one) into the field tables of file t, and raises t's number of
// fields to the number read. Returns that number.
int load_field_definitions(CardFiles& files, int t, int d);

}  // namespace fylo::storage
