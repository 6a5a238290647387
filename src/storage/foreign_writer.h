// A record appended to a foreign text file: record-text codes turned into
// the file type's codes, then the record delimiter.
//
//   text byte        ASCII      WordStar    WordPerfect
//   13               CR LF      CR LF       LF
//   10               CR LF      0x8D LF     CR
//   10, 18, 13       the 10 and the 18 are left out, the 13 is written
//   other below 32   left out
//   32-128           as is
//   0x95 / 0xA2      left out   ^B          0x9D / 0x9C
//   0x97 / 0xA3      left out   ^S          0x94 / 0x95
//   other 129-255    left out (in WordPerfect too: its reader takes them as codes)
//
// Then the delimiter: a special character itself, one line end (two when the
// second delimiter byte is 13), and a form feed for a form-feed delimiter.
// A line-end delimiter counts the line ends the text already ends with, so
// that the next record does not begin with a line end of this one.
// An ASCII or WordStar file whose lines end in a bare LF gets bare LFs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "console/file_system.h"
#include "storage/foreign_reader.h"

namespace fylo::storage {

enum class LineEnds { kCrLf, kLf };

// Room for a record of 4800 bytes, each turned into two, and its delimiter.
inline constexpr std::size_t kForeignRecordOutputSize = 2 * 4800 + 8;

// Encodes the text (margin prefix skipped, up to its zero byte, at most 4800
// bytes) into out; returns the number of bytes.
std::size_t encode_foreign_record(std::span<const std::uint8_t> text, const ForeignFormat& format,
                                  LineEnds line_ends, std::span<std::uint8_t> out);

// What ends a record in this form: the bytes an empty record is written as.
std::size_t encode_record_end(const ForeignFormat& format, LineEnds line_ends, std::span<std::uint8_t> out);
// Room for any record end.
inline constexpr std::size_t kRecordEndSize = 8;

// How much of record_end the file, `end` bytes long, already ends with: all
// of it (or an empty file) when its last record is ended; less when that
// record has no delimiter, or part of one, after it and would run on into a
// record appended. Leaves the file's offset moved.
std::size_t record_end_present(console::File& file, std::int64_t end, std::span<const std::uint8_t> record_end);

// How the lines of a file end, from its first LF that is not part of a
// WordStar soft return: bare LF, or CR LF when the LF follows a CR or the file
// has none yet. Leaves the file's offset moved.
LineEnds detect_line_ends(console::File& file);

}  // namespace fylo::storage
