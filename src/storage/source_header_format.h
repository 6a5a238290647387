// The 256-byte header at the start of a card file's source file (FYL). The
// index header block uses the same layout from byte 17 on (index_format.h).
//
//   0   16  "Fylo Source V3.0"; the first 13 bytes identify a card file
//   16   4  zero (byte 16 ends the text above)
//   20   4  "Text", no terminator; written, never read
//   24   4  unused bytes, 32-bit signed: space freed by moved VLR records
//   28   1  signature strings per record D (1, 2, 4, 8, 16); read back only
//           from the index header
//   29   1  file type: 0 fixed-length, 1 VLR (an index header also 11-13)
//   30   5  record size as "%5d": right-aligned decimal, leading blanks
//   35   1  number of fields, 0-15
//   36   4  zero
//   40   1  first record-delimiter byte (foreign files; 0 for card files)
//   41   1  second record-delimiter byte (0 = none)
//   42   3  zero
//   45   2  reserved pair: carried per file slot, written back unchanged
//   47   3  zero
//   50   1  "M" when bytes 51 and 52 hold margins
//   51   1  left margin, 0-based column
//   52   1  right margin, 0-based column
//   53   7  zero
//   60 192  field names: 16 entries of 12 bytes; entry k (1-15) names field
//           k, at most 8 characters and a zero byte; entry 0 stays empty
//   252  4  zero
#pragma once

#include <cstddef>
#include <string_view>

namespace fylo::storage::header {

inline constexpr std::size_t kSize = 256;
inline constexpr std::string_view kSourceText = "Fylo Source V3.0";
inline constexpr std::size_t kIdentifyingLength = 13;  // "Fylo Source V": any version is read
inline constexpr std::size_t kVersionTextLength = 16;
inline constexpr std::size_t kTextTagOffset = 20;
inline constexpr std::string_view kTextTag = "Text";
inline constexpr std::size_t kUnusedBytesOffset = 24;
inline constexpr std::size_t kSignatureStringsOffset = 28;
inline constexpr std::size_t kFileTypeOffset = 29;
inline constexpr std::size_t kRecordSizeOffset = 30;
inline constexpr std::size_t kRecordSizeWidth = 5;
inline constexpr std::size_t kFieldCountOffset = 35;
inline constexpr std::size_t kDelimiterOffset = 40;
inline constexpr std::size_t kReservedOffset = 45;
inline constexpr std::size_t kMarginFlagOffset = 50;
inline constexpr char kMarginFlag = 'M';
inline constexpr std::size_t kLeftMarginOffset = 51;
inline constexpr std::size_t kRightMarginOffset = 52;
inline constexpr std::size_t kFieldNamesOffset = 60;
inline constexpr std::size_t kFieldNameEntries = 16;
inline constexpr std::size_t kFieldNameSize = 12;
inline constexpr std::size_t kFieldNamesSize = kFieldNameEntries * kFieldNameSize;  // 192

// Reading clears this much of the buffer; writing builds in this much.
inline constexpr std::size_t kReadScratch = 512;
inline constexpr std::size_t kWriteScratch = 608;

// Values a header may hold and what reading makes of others.
inline constexpr int kMaxHeaderFields = 15;
inline constexpr int kMaxLeftMargin = 70;
// The lowest right margin is the build form's lowest, 10, stored less 1.
inline constexpr int kMinRightMargin = 9;
inline constexpr int kMaxRightMargin = 77;
// The margins as the user types them, counted from column 1 (the build form,
// the editor's margins dialog); a file stores each less 1.
inline constexpr int kLowestTypedLeftMargin = 1;
inline constexpr int kHighestTypedLeftMargin = 70;
inline constexpr int kLowestTypedRightMargin = 10;
inline constexpr int kHighestTypedRightMargin = 78;
// The left margin a file with fields stores: its text starts after the names.
inline constexpr int kFieldsLeftMargin = 9;
inline constexpr int kDefaultLeftMargin = 0;
inline constexpr int kDefaultRightMargin = 76;
// A record size outside 1-4800 cannot be worked with (a record never exceeds
// the record buffer, and every count divides by it): the header is damaged,
// and its file is read with the size clamped but never written.
inline constexpr int kMinRecordSize = 1;
inline constexpr int kMaxRecordSize = 4800;

}  // namespace fylo::storage::header
