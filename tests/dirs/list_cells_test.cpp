// The texts of the file list's cells: names cut with a mark, directories
// marked, sizes and free space kept to their columns.
#include "dirs/list_cells.h"

#include <gtest/gtest.h>

#include "support/local_time.h"

namespace fylo::dirs {
namespace {

// Parentheses give one mark; in braces the 1 would be taken as a character too.
const std::string kCut(1, kCutMark);

// The width counts the unit letter, and division by 1024 rounds down. 12345678 has eight digits,
// one too many for seven columns, so it becomes 12056K. INT64_MAX would still need eleven columns
// in G and goes on to T.
TEST(ListCells, FiguresThatDoNotFitGoToALargerUnit) {
  const struct {
    std::int64_t value;
    std::size_t width;
    std::string shown;
  } cases[] = {
      {0, 10, "0"},
      {9999999999, 10, "9999999999"},
      {10000000000, 10, "9765625K"},
      {500LL << 30, 10, "524288000K"},
      {5LL << 50, 10, "5242880G"},
      {INT64_MAX, 10, "8388607T"},
      {1234567, 7, "1234567"},
      {12345678, 7, "12056K"},
  };
  for (const auto& c : cases) EXPECT_EQ(fit_figure(c.value, c.width), c.shown) << c.value;
}

console::DirectoryEntry entry(std::string name, console::FileKind kind, std::int64_t size = 0,
                              std::int64_t modified = 0) {
  return {std::move(name), console::FileStatus{kind, size, modified, {}}};
}

// A short cell has 14 columns, with the cut mark and the directory's star counted in. A directory
// of 14 letters therefore keeps 12, then the mark and the star. The two UTF-8 bytes of the
// accented letter become one PC character and take one column.
TEST(ListCells, NamesThatDoNotFitAreCutWithAMark) {
  using console::FileKind;
  const struct {
    std::string name;
    FileKind kind;
    std::string shown;
  } cases[] = {
      {"CARDS.FYL", FileKind::kRegular, "CARDS.FYL"},
      {"LETTERS", FileKind::kDirectory, "LETTERS*"},
      {"abcdefghij.fyl", FileKind::kRegular, "abcdefghij.fyl"},  // 14 fit
      {"abcdefghijk.fyl", FileKind::kRegular, "abcdefghijk.f" + kCut},
      {"abcdefghijklmn", FileKind::kDirectory, "abcdefghijkl" + kCut + "*"},
      {"my letters.fyl", FileKind::kRegular, "my letters.fyl"},
      {"caf\xC3\xA9.fyl", FileKind::kRegular, "caf\x82.fyl"},
  };
  for (const auto& c : cases) EXPECT_EQ(cell_text(entry(c.name, c.kind), kShortList), c.shown);
}

TEST(ListCells, TheExtendedCellHoldsSizeDateAndTime) {
  // Built from local time, so the expected text is the same in whatever time zone the test runs.
  const std::int64_t modified = testing::local_time(2024, 3, 7, 9, 5);
  using console::FileKind;
  EXPECT_EQ(cell_text(entry("CARDS.FYL", FileKind::kRegular, 1792, modified), kExtendedList),
            "CARDS.FYL       1792  03-07-2024 09:05");
  // The name has 12 columns here, not 14: eleven letters and the mark. The size would need eight
  // columns as 5242880K, so it is shown in M.
  EXPECT_EQ(cell_text(entry("a-long-name.fyl", FileKind::kRegular, 5LL << 30, modified), kExtendedList),
            "a-long-name" + kCut + "   5120M  03-07-2024 09:05");
  EXPECT_EQ(cell_text(entry("OLD", FileKind::kDirectory, 4096, modified), kExtendedList),
            "OLD*            4096  03-07-2024 09:05");
}

}  // namespace
}  // namespace fylo::dirs
