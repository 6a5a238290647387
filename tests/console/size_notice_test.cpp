// The notice shown while the terminal is too small.
#include "console/size_notice.h"

#include <gtest/gtest.h>

namespace fylo::console {
namespace {

// The terminal is wide enough but one row short, and the notice still gives both figures.
TEST(SizeNotice, GivesTheSizeAndTheWayOutOnOneLineWhereItFits) {
  const auto lines = size_notice(200, 24);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0],
            "Fylo needs a terminal of at least 80 x 25 characters; this one is 200 x 24. "
            "Please enlarge the window, or press Ctrl-C to end Fylo.");
}

// The third line is exactly 42 characters long: a line may fill the whole width.
TEST(SizeNotice, WrapsAtWordBoundaries) {
  const std::vector<std::string> expected = {
      "Fylo needs a terminal of at least 80 x 25",
      "characters; this one is 42 x 12. Please",
      "enlarge the window, or press Ctrl-C to end",
      "Fylo.",
  };
  EXPECT_EQ(size_notice(42, 12), expected);
  for (int width = 10; width <= 80; ++width)
    for (const std::string& line : size_notice(width, 25)) {
      // Reading the front and back below needs lines that are not empty, so the wrapping must not
      // produce an empty one.
      EXPECT_LE(line.size(), static_cast<std::size_t>(width));
      EXPECT_NE(line.front(), ' ');
      EXPECT_NE(line.back(), ' ');
    }
}

// Three rows hold three lines and the rest is dropped. At width 5, "terminal" splits after five
// letters, and "of" starts a new line because "nal of" would take six columns.
TEST(SizeNotice, CutsWhatNoWidthOrHeightHolds) {
  EXPECT_EQ(size_notice(6, 3), (std::vector<std::string>{"Fylo", "needs", "a"}));
  const auto narrow = size_notice(5, 40);
  ASSERT_GE(narrow.size(), 6u);
  EXPECT_EQ(std::vector<std::string>(narrow.begin(), narrow.begin() + 6),
            (std::vector<std::string>{"Fylo", "needs", "a", "termi", "nal", "of at"}))
      << "a word wider than the terminal is cut";
}

}  // namespace
}  // namespace fylo::console
