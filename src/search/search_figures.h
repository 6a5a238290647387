// Where the search puts its figures: the record number in its header and the
// counts after a pass. The texts stay as they are; a figure that outgrows
// its columns moves its text left, so that no figure is cut and none runs
// into a label.
#pragma once

#include <cstdint>
#include <string>

namespace fylo::search {

struct SearchCounts {
  std::int32_t found = 0;     // records that matched
  std::int32_t searched = 0;  // records covered, screened out or read
  std::int32_t screened = 0;  // records that passed the screen and were read
};

// Row 0 of the search screen: "Record: " at column 35 and the number at 43,
// right-aligned in `width` columns, before "Output file: " at column 50.
inline constexpr int kRecordLabelColumn = 35;
inline constexpr int kRecordNumberColumn = 43;
inline constexpr int kOutputFileColumn = 50;

struct RecordNumberPlace {
  int label_column;   // where "Record: " starts
  int number_column;  // where the number, padded to its width, starts
};
// A number wider than the seven columns before "Output file: " moves left
// with its label, over the end of the searched file's name.
RecordNumberPlace record_number_place(long value, int width);

// Row 23 after a pass: "Records found: %ld" at column 0 and "Records
// searched: %ld   Records screened: %ld " at column 32, or further left
// when the counts would pass column 79. At most 80 characters.
std::string counts_row(const SearchCounts& counts);

}  // namespace fylo::search
