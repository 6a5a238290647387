// Records of foreign text files (ASCII, WordStar, WordPerfect), found by the
// record delimiter and converted to record-text codes.
//
// Delimiters: first byte 13 (with a second 13: two line ends in a row end a
// record; with none: every line end does), 12 (form feed, ASCII only), or a
// special character 32-127 that ends a record together with the line end
// after it. In ASCII and WordStar files a bare LF is a line end exactly as
// CR LF is, so a file written on Linux gives the records of its CR LF twin.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace fylo::storage {

struct ForeignFormat {
  int file_type = 0;  // 11 ASCII, 12 WordStar, 13 WordPerfect
  int first_delimiter = 13;
  int second_delimiter = 0;
};

// Carried from one record to the next: the byte before the reading offset
// and whether a bare LF has still to give its LF half.
struct LineFeedState {
  int previous_byte = -1;
  bool pending_line_feed = false;
};

struct ForeignText {
  std::size_t stored = 0;    // bytes before the zero byte
  bool end_of_file = false;  // the file ended in or right after this record
};

// Room the output needs: a record of 4800 bytes and what one more byte can add.
inline constexpr std::size_t kForeignOutputSize = 4803;

// Reads one record from bytes into out (at least kForeignOutputSize bytes)
// and ends it with a zero byte. Records of nothing but line ends are skipped
// unless the file ends.
template <class Bytes>
ForeignText read_foreign_text(Bytes& bytes, const ForeignFormat& format, LineFeedState& line_feed,
                              std::span<std::uint8_t> out);

}  // namespace fylo::storage
