// Placing the search's figures.
#include "search/search_figures.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "console/screen_buffer.h"

namespace fylo::search {
namespace {

constexpr std::size_t kSearchedCountColumn = 32;

int digits_of(long value) {
  std::array<char, 24> text{};
  return std::snprintf(text.data(), text.size(), "%ld", value);
}

}  // namespace

RecordNumberPlace record_number_place(long value, int width) {
  const int shown = std::max(width, digits_of(value));
  const int number_column = std::min(kRecordNumberColumn, kOutputFileColumn - shown);
  return {number_column - (kRecordNumberColumn - kRecordLabelColumn), number_column};
}

std::string counts_row(const SearchCounts& counts) {
  std::array<char, 128> text{};
  std::snprintf(text.data(), text.size(), "Records found: %ld", static_cast<long>(counts.found));
  std::string row = text.data();
  std::snprintf(text.data(), text.size(), "Records searched: %ld   Records screened: %ld ",
                static_cast<long>(counts.searched), static_cast<long>(counts.screened));
  const std::string searched = text.data();
  const std::size_t columns = console::kColumns;
  const std::size_t room = searched.size() < columns ? columns - searched.size() : 0;
  // Never nearer the found count than one blank; past that, what cannot be
  // shown is cut rather than wrapped onto the prompt row.
  const std::size_t column = std::max(std::min(kSearchedCountColumn, room), row.size() + 1);
  row.resize(column, ' ');
  row += searched;
  row.resize(std::min(row.size(), columns));
  return row;
}

}  // namespace fylo::search
