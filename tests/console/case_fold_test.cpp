// Case folding: ASCII alone, and card text with its second alphabet.
#include "console/case_fold.h"

#include <gtest/gtest.h>

#include <initializer_list>

namespace fylo::console {
namespace {

TEST(CaseFold, EachAlphabetFoldsWithinItsBoundsOnly) {
  struct Case {
    int small, capital;
    bool ascii;  // ASCII folding knows the pair too
  } pairs[] = {{'a', 'A', true}, {'z', 'Z', true}, {0xE1, 0xC1, false}, {0xFA, 0xDA, false}};
  for (const auto& p : pairs) {
    const auto small = static_cast<std::uint8_t>(p.small), capital = static_cast<std::uint8_t>(p.capital);
    EXPECT_EQ(text_upper(small), capital) << p.small;
    EXPECT_EQ(text_lower(capital), small) << p.small;
    EXPECT_EQ(ascii_upper(p.small), p.ascii ? p.capital : p.small) << p.small;
    EXPECT_EQ(ascii_lower(p.capital), p.ascii ? p.small : p.capital) << p.small;
  }
  // The neighbours of both alphabets keep their case.
  for (int c : std::initializer_list<int>{'@', '[', '`', '{', 0xC0, 0xDB, 0xE0, 0xFB, 0x00, 0xFF}) {
    const auto b = static_cast<std::uint8_t>(c);
    EXPECT_EQ(text_upper(b), b) << c;
    EXPECT_EQ(text_lower(b), b) << c;
    EXPECT_EQ(ascii_upper(c), c) << c;
    EXPECT_EQ(ascii_lower(c), c) << c;
  }
}

}  // namespace
}  // namespace fylo::console
