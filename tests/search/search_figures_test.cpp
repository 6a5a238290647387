// The search's figures in their columns, however many digits they have.
#include "search/search_figures.h"

#include <gtest/gtest.h>

namespace fylo::search {
namespace {

// The gap after the found count absorbs the growth of all three numbers: 7 spaces at six digits
// each, 4 at seven and 1 at eight, which keeps those rows at exactly 80 characters. Small counts
// leave the row shorter, 74 in the first case.
TEST(SearchFigures, TheCountsRowKeepsEveryDigit) {
  const struct {
    SearchCounts counts;
    std::string row;
  } cases[] = {
      {{4, 6, 0}, "Records found: 4                Records searched: 6   Records screened: 0 "},
      {{200, 200000, 200},
       "Records found: 200             Records searched: 200000   Records screened: 200 "},
      {{200000, 200000, 200000},
       "Records found: 200000       Records searched: 200000   Records screened: 200000 "},
      {{1234567, 1234567, 1234567},
       "Records found: 1234567    Records searched: 1234567   Records screened: 1234567 "},
      {{12345678, 12345678, 12345678},
       "Records found: 12345678 Records searched: 12345678   Records screened: 12345678 "},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(counts_row(c.counts), c.row);
    EXPECT_LE(counts_row(c.counts).size(), 80u) << "nothing wraps onto the prompt row";
  }
}

// The number starts at column 43 until its last digit would pass column 49, then shifts left. The
// label stays 8 columns ahead of it: ten digits fill columns 40 to 49, with the label at 32.
TEST(SearchFigures, AWideRecordNumberMovesLeftWithItsLabel) {
  const struct {
    long value;
    int width;
    int label_column, number_column;
  } cases[] = {
      {7, 5, 35, 43},        {12345, 5, 35, 43},    {999999, 6, 35, 43},
      {1234567, 6, 35, 43},  // seven digits end at column 49
      {12345678, 6, 34, 42}, {2147483647, 6, 32, 40},
  };
  for (const auto& c : cases) {
    const RecordNumberPlace place = record_number_place(c.value, c.width);
    EXPECT_EQ(place.label_column, c.label_column) << c.value;
    EXPECT_EQ(place.number_column, c.number_column) << c.value;
  }
}

}  // namespace
}  // namespace fylo::search
