// The index file (MAP): a header block, then data blocks of signature strings
// and, for every file type but fixed-length, the places of the records.
//
// D = signature strings per record (1, 2, 4, 8, 16), R = 16 / D records per
// block, block size B = 512 for a fixed-length card file, 512 + 6 * R for
// every other type (index header byte 29 above 0).
//
// Block 0, the header block (B bytes): bytes 0-15 "Fylo Index  V3.0" (two
// blanks before V; the first 13 bytes identify it), byte 16 zero, bytes
// 17-255 laid out as the source header (source_header_format.h), the rest
// zero but for the move note of a file with places. Field names are present
// only when both headers were written together.
//
// The move note, bytes 256-267 of block 0 (three 32-bit signed numbers): while
// a VLR record is written to the end of the source file (a new one, or one
// that grew), its number, the offset of its old copy (-1 for none) and that
// of its new one; all zero otherwise. Until the index places the new copy
// the file holds a copy the index does not know, so opening a file whose
// note is set after a kill keeps the copy that the index places and blanks
// the other, and re-indexing never finds the record twice.
//
// Data block b (b >= 1) at offset b * B:
//   fixed-length file: 512 bytes of signature area
//   other types:       R offsets, 4 bytes each, 32-bit signed: where the
//                      record's stored text begins in the source file; -1 none
//                      R lengths, 2 bytes each, 16-bit signed: stored length;
//                      -1 none
//                      512 bytes of signature area
// Record n lies in block n / R + 1 at position n mod R. Position 0 of block 1
// is record 0, never a real record: it gets offset 0 and length 0 so that it
// counts as used.
//
// The signature area is 256 little-endian 16-bit words; word h is bytes 2h
// and 2h + 1. Record n owns the D columns (n mod R) * D ... + D - 1; the
// column-to-bit mapping is in index/signature.h.
//
// A foreign file's index (never made here, but accepted) is read as blocks of
// 16 positions and 608 bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace fylo::storage::index_format {

inline constexpr std::string_view kIndexText = "Fylo Index  V3.0";
inline constexpr std::size_t kIdentifyingLength = 13;  // "Fylo Index  V"
inline constexpr std::size_t kSignatureAreaSize = 512;
inline constexpr std::size_t kSignatureWords = 256;
inline constexpr int kColumns = 16;  // D * R
inline constexpr std::size_t kOffsetEntrySize = 4;
inline constexpr std::size_t kLengthEntrySize = 2;
inline constexpr std::size_t kPlaceEntrySize = kOffsetEntrySize + kLengthEntrySize;
inline constexpr std::size_t kMaxBlockSize = kSignatureAreaSize + kPlaceEntrySize * kColumns;  // 608
inline constexpr int kForeignRecordsPerBlock = 16;
inline constexpr std::size_t kForeignBlockSize = kMaxBlockSize;
inline constexpr std::size_t kForeignOffsetTableSize = kOffsetEntrySize * kForeignRecordsPerBlock;
inline constexpr std::int32_t kNoRecord = -1;
inline constexpr std::size_t kMoveNoteOffset = 256;
inline constexpr std::size_t kMoveNoteSize = 12;  // record, old offset, new offset

inline constexpr int records_per_block(int strings_per_record) {
  return kColumns / strings_per_record;
}

// Record n lies in block n / R + 1 at position n mod R.
inline constexpr std::int32_t block_of(std::int32_t record, int records_per_block) {
  return record / records_per_block + 1;
}
inline constexpr int position_in_block(std::int32_t record, int records_per_block) {
  return static_cast<int>(record % records_per_block);
}

// Block size and table positions: fixed-length files keep only the signature
// area in a block.
inline constexpr std::size_t block_size(bool with_places, int records_per_block) {
  return with_places ? kSignatureAreaSize + kPlaceEntrySize * records_per_block
                     : kSignatureAreaSize;
}

}  // namespace fylo::storage::index_format
