// Signature strings: the bits a record's three-letter groups set in its
// index block, so that a search rejects most records without reading them.
//
// A block's signature area is 256 little-endian 16-bit words. Each record
// owns D columns (bit positions running through all 256 words): record n at
// position p = n mod R owns columns p * D ... p * D + D - 1, one for each
// part of its text. Column c is bit (c + 8) mod 16 of a word: columns 0-7
// are bits 0-7 of the word's high byte (byte 2h + 1), columns 8-15 bits 0-7
// of its low byte (byte 2h). Writing and screening share this mapping; it is
// part of the file format.
//
// A trigram c1 c2 c3 (after folding) sets word (c1 * 100 + c2 * 10 + c3) mod
// 251. Bytes up to 32 separate words and count as 0; A-Z and 0xC1-0xDA fold
// to lower case by adding 32; every other byte keeps its value.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "console/case_fold.h"
#include "storage/index_format.h"
#include "storage/status.h"

namespace fylo::storage {
class CardFiles;
}

namespace fylo::index {

inline constexpr int kTrigramModulus = 251;
using SignatureArea = std::span<std::uint8_t, storage::index_format::kSignatureAreaSize>;

// The 16-bit word mask of column c.
constexpr std::uint16_t column_mask(int column) {
  return static_cast<std::uint16_t>(1u << ((column + 8) % 16));
}

// A byte as the hash sees it: 0 for a separator, letters folded.
constexpr std::uint8_t fold_character(std::uint8_t c) {
  return c <= 32 ? 0 : console::text_lower(c);
}

constexpr int trigram_code(int c1, int c2, int c3) { return (c1 * 100 + c2 * 10 + c3) % kTrigramModulus; }

// Sets the bits of the text's trigrams in columns first_column to
// first_column + D - 1, cutting the text into D parts at separators. Sets
// bits only.
void compute_signature(int strings_per_record, int first_column, std::span<const std::uint8_t> text,
                       SignatureArea area);
// Clears columns first_column to first_column + D - 1 in all 256 words.
void clear_signature_columns(int strings_per_record, int first_column, SignatureArea area);

// Stores the signature strings of the record buffer's text as those of
// record n of file f, extending the index up to n's block when n lies past
// its end. Ok for a file without index.
storage::Status write_signature(storage::CardFiles& files, int f, std::int32_t n);

// What add_signature changed, for restore_signature to undo.
struct SignatureBefore {
  std::array<std::uint8_t, storage::index_format::kSignatureAreaSize> area{};  // the block's, as it was
  std::int64_t index_size = -1;  // the index file's size: blocks appended past it go again
};
// The same, but adding the text's bits to those the record has, clearing
// none: a save writes this before the text, so that a kill at any instant
// leaves every bit of whatever text is on disk in the index. A failure
// leaves no block appended.
storage::Status add_signature(storage::CardFiles& files, int f, std::int32_t n, SignatureBefore& before);
// Undoes add_signature after the record could not be written: the blocks it
// appended go again, so that no record is counted that was not stored, or
// else the block's signature area is put back.
storage::Status restore_signature(storage::CardFiles& files, int f, std::int32_t n, const SignatureBefore& before);

}  // namespace fylo::index
