// Numbers in numeric fields, rewritten to the field's width and decimals.
#include "editor/number_field.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace fylo::editor {
namespace {

// Tables of texts check how a number is recognised and rewritten. format_number_field works in
// place on a zero-terminated byte buffer, right-aligning the number and cutting it to the width,
// while format_number returns a string that may be longer than the width. is_number tells whether
// a text is a number at all.
TEST(NumberField, RewritesTheNumberToTheWidth) {
  // Rounding comes before cutting: 99.999 with two decimals becomes 100.00, of which four
  // characters are kept. It works on the decimal digits, so 2.675 gives 2.68, where a binary
  // double would lie just below the half and give 2.67.
  struct {
    std::string text;
    int width, decimals;
    std::string result;
  } cases[] = {
      {"3.14159", 7, 2, "   3.14"},
      {"12345.678", 5, 2, "12345"},  // cut to the width
      {"42", 6, 0, "    42"},
      {"  7.5  ", 6, 3, " 7.500"},
      {"-2.5", 6, 1, "  -2.5"},
      {"99.999", 4, 2, "100."},  // rounded first, then cut
      {"1.", 3, 0, "  1"},
      {".", 4, 1, " 0.0"},  // no number in it reads as 0
      // Digit for digit, however long, and rounded as written.
      {"123456789012345678901234", 24, 0, "123456789012345678901234"},
      {"2.675", 5, 2, " 2.68"},
      {"0.125", 4, 2, "0.13"},
      {"-0.4", 3, 0, "  0"},
      {"007", 3, 0, "  7"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    std::vector<std::uint8_t> text(c.text.begin(), c.text.end());
    // The zeros end the text and leave room for the longest result, 24 digits.
    text.resize(32, 0);
    format_number_field(text, c.width, c.decimals);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(text.data())), c.result);
  }
}

TEST(NumberField, TellsANumberFromOtherText) {
  struct {
    std::string text;
    bool number;
  } cases[] = {
      {"19106", true}, {"  12.50 ", true}, {"-3", true}, {".5", true}, {"7.", true},
      {"191 06", false}, {"1.2.3", false}, {".", false}, {"", false}, {"   ", false},
      {"Philadelphia PA19106", false}, {"12a", false},
  };
  for (const auto& c : cases) {
    std::vector<std::uint8_t> text(c.text.begin(), c.text.end());
    EXPECT_EQ(is_number(text), c.number) << c.text;
  }
  EXPECT_EQ(format_number(std::vector<std::uint8_t>{'1', '2', '3', '4', '5', '6'}, 5, 0), "123456")
      << "longer than the width when it does not fit";
}

TEST(NumberField, BlankTextIsLeftAlone) {
  // In the first text the x stands at index 5, just past the width of 5. In the second a control
  // byte among blanks does not make it a number.
  for (std::string blank : {std::string("     x"), std::string("  \x01 "), std::string("")}) {
    std::vector<std::uint8_t> text(blank.begin(), blank.end());
    // The filling of 0xAA shows up any write past the closing zero.
    text.resize(16, 0xAA);
    text[blank.size()] = 0;
    const auto before = text;
    format_number_field(text, 5, 2);
    EXPECT_EQ(text, before);
  }
}

TEST(NumberField, StaysInsideTheBuffer) {
  // Five bytes hold four characters and the zero, so the buffer limits the result before the width
  // of 99 does.
  std::vector<std::uint8_t> text{'1', '2', '3', '4', 0};
  format_number_field(text, 99, 2);
  EXPECT_EQ(text, (std::vector<std::uint8_t>{'1', '2', '3', '4', 0}));  // 1234.00, cut
}

}  // namespace
}  // namespace fylo::editor
