// The formatting core: a reference record and a style give the record's new
// text, the formatted reference put into its last field. It reads no file and
// draws nothing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "refman/reference_style.h"
#include "storage/file_slot.h"

namespace fylo::refman {

// The assembled reference, with room for its NUL, and the longest record
// text the reference leaves.
inline constexpr std::size_t kReferenceSize = 512;
inline constexpr std::size_t kMaxRecordCharacters = 4798;
// The fields of a reference file, in this order.
inline constexpr int kReferenceFields = 6;

// The parts of one reference as the template places them.
struct ReferenceParts {
  std::string authors, title, journal, year, volume, pages;
};

// Walks the template: @A @T @J @Y @V @P place their part, an at sign before
// any other character places nothing, and every other character stands for
// itself. At most 511 characters.
std::string assemble_reference(std::string_view templ, const ReferenceParts& parts);

// The reference made from fields 1 to 6 of a reference record.
std::string build_reference(std::span<const std::uint8_t> record, const ReferenceStyle& style);

// The record text with field last_field (and whatever follows it) replaced
// by the reference. A record with fewer fields gains the separators that
// make the reference its last field. At most 4798 characters, no NUL.
std::string place_reference(std::span<const std::uint8_t> record, std::string_view reference, int last_field);

// build_reference, then place_reference into field last_field.
std::string format_reference_text(std::span<const std::uint8_t> record, const ReferenceStyle& style,
                                  int last_field);

// A file of references: at least six fields, field 1 named like AUTHORS (A
// first, R sixth) and field 5 like VOLUME (V first), in either case.
bool is_reference_file(const storage::FileSlot& slot);

}  // namespace fylo::refman
