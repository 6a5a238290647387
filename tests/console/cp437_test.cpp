// The code page 437 table against Unicode, both ways.
#include "console/cp437.h"

#include <gtest/gtest.h>

#include <set>

namespace fylo::console {
namespace {

// Converts between code page 437 bytes and Unicode in both directions, first one character at a
// time and then for whole file names. Single characters go through a table whose glyphs must be
// distinct, or the way back would be ambiguous. Names shown on screen get a question mark for what
// the code page lacks, while names typed for the disk become UTF-8 unless they already are.
TEST(Cp437, GlyphsOfTheTable) {
  const struct {
    std::uint8_t byte;
    char32_t glyph;
  } cases[] = {
      {0x00, U' '}, {0x01, U'☺'}, {0x07, U'•'}, {0x0D, U'♪'}, {0x11, U'◄'}, {0x18, U'↑'},
      {0x19, U'↓'}, {0x1F, U'▼'}, {0x20, U' '}, {0x41, U'A'}, {0x7E, U'~'}, {0x7F, U'⌂'},
      {0x80, U'Ç'}, {0x82, U'é'}, {0x9E, U'₧'}, {0xA8, U'¿'}, {0xB3, U'│'}, {0xC4, U'─'},
      {0xC9, U'╔'}, {0xDB, U'█'}, {0xDC, U'▄'}, {0xDD, U'▌'}, {0xDE, U'▐'}, {0xDF, U'▀'},
      {0xE1, U'ß'}, {0xE6, U'µ'}, {0xF9, U'∙'}, {0xFA, U'·'}, {0xFE, U'■'}, {0xFF, U'\u00A0'},
  };
  for (const auto& c : cases)
    EXPECT_EQ(cp437_to_unicode(c.byte), c.glyph) << "byte " << int(c.byte);
}

TEST(Cp437, AsciiIsItself) {
  // The loop stops before 0x7F, which the table shows as a glyph of its own.
  for (int b = 0x20; b < 0x7F; ++b) {
    EXPECT_EQ(cp437_to_unicode(static_cast<std::uint8_t>(b)), static_cast<char32_t>(b));
    EXPECT_EQ(unicode_to_cp437(static_cast<char32_t>(b)), b);
  }
}

TEST(Cp437, EveryGlyphIsDistinctAndMapsBack) {
  std::set<char32_t> seen;
  // Byte 0 is left out because it shows as a space, like 0x20, and a space can map back to just
  // one of them.
  for (int b = 1; b < 256; ++b) {
    const char32_t glyph = cp437_to_unicode(static_cast<std::uint8_t>(b));
    EXPECT_TRUE(seen.insert(glyph).second) << "byte " << b << " repeats a glyph";
    EXPECT_EQ(unicode_to_cp437(glyph), b) << "byte " << b;
  }
}

TEST(Cp437, CharactersItLacks) {
  // The result is wider than a byte, so -1 cannot be mistaken for byte 0xFF.
  for (char32_t ch : {U'€', U'ł', U'Ϊ', U'😀', U'\u0100', U'\uFFFD'})
    EXPECT_EQ(unicode_to_cp437(ch), -1) << "U+" << std::hex << static_cast<int>(ch);
}

}  // namespace
// Names read from a directory are shown in code page 437 where it can.
TEST(Cp437, Utf8NamesBecomeCodePage437OrQuestionMarks) {
  // One question mark stands for a whole character: the three bytes of the euro sign give one, not
  // three. Its literal is split so that the 5 is not read as another hex digit.
  const struct {
    std::string_view utf8;
    std::string_view shown;
  } cases[] = {
      {"CARDS.FYL", "CARDS.FYL"},
      {"caf\xC3\xA9.txt", "caf\x82.txt"},                // é
      {"\xE2\x94\x82", "\xB3"},                        // │, three bytes
      {"\xE2\x82\xAC" "5", "?5"},                       // € is not in code page 437
      {"\xF0\x9F\x98\x80!", "?!"},                      // a four-byte character
      {"bad\xFFname", "bad?name"},                      // no character at all
      {"cut\xC3", "cut?"},                              // a character cut short
  };
  for (const auto& c : cases) EXPECT_EQ(utf8_to_cp437(c.utf8), c.shown) << c.utf8;
}

TEST(Cp437, TypedNamesReachTheDiskInUtf8) {
  // A lone 0x82 is not valid UTF-8, so it is converted. C3 A9 is valid and stays, though both
  // bytes are also characters of the code page.
  struct {
    std::string_view typed;
    std::string_view on_disk;
  } cases[] = {
      {"CARDS.FYL", "CARDS.FYL"},
      {"CAF\x82.TXT", "CAF\xC3\xA9.TXT"},        // é
      {"\xB3X", "\xE2\x94\x82X"},                // │, three bytes
      {"caf\xC3\xA9.txt", "caf\xC3\xA9.txt"},    // already the disk's spelling
  };
  for (const auto& c : cases) EXPECT_EQ(cp437_name_to_utf8(c.typed), c.on_disk) << c.typed;
}

}  // namespace fylo::console
