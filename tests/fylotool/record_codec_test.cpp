// Record text against UTF-8 values: line ends, fields, codes and every byte
// of code page 437 that record text may hold.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fylotool/record_codec.h"

namespace fylo::tool {
namespace {

// A literal passed here ends at its first zero byte, as string_view measures it that way.
std::vector<std::uint8_t> bytes(std::string_view s) { return {s.begin(), s.end()}; }

// \x12 with a CR or a line feed ends a field. Elsewhere a CR becomes a newline, while a line feed
// is a wrap that vanishes, so "wrapped \nline" is one line. Style codes are dropped, or with
// keep_codes shown as their code page 437 characters. Missing fields come out as empty values up
// to the column count. Literals such as "\x95" "bold" are split because the b would otherwise be
// read as another hex digit.
TEST(RecordCodec, FieldsLineEndsAndCodesBecomeValues) {
  struct Case {
    std::string_view text;
    std::size_t columns;
    bool keep_codes;
    std::vector<std::string> values;
  } cases[] = {
      {"Ann\x12\rMain St\x12\rBath", 3, false, {"Ann", "Main St", "Bath"}},
      {"two\rlines\x12\nnext", 2, false, {"two\nlines", "next"}},
      {"wrapped \nline", 1, false, {"wrapped line"}},
      {"\x95" "bold\xA2 and \x97under\xA3", 1, false, {"bold and under"}},
      {"\x95" "bold\xA2", 1, true, {"\xC3\xB2" "bold\xC3\xB3"}},
      {"\x05\x0A\x40margins", 1, false, {"margins"}},
      {"only\x12\r", 3, false, {"only", "", ""}},
      {"a\x12\rb\x12\rc", 2, false, {"a", "b\nc"}},  // the rest stays in the last column
      {"\x82t\xE9", 1, false, {"\xC3\xA9t\xCE\x98"}},  // é, Θ
      {"\x01\x09\x7F", 1, false, {"\xE2\x98\xBA\xE2\x97\x8B\xE2\x8C\x82"}},  // ☺ ○ ⌂
  };
  for (const Case& c : cases) {
    const auto text = bytes(c.text);
    EXPECT_EQ(record_values(text, c.columns, c.keep_codes), c.values) << c.text;
  }
}

// CR LF, a lone line feed and a lone CR each encode as one CR. U+00F2 has the byte 0x95, which is
// also a style code, so it is refused unless the first option admits codes; the second option puts
// ? for characters without a form. The zero byte needs an explicit length of 5, or the view would
// stop before it. \x12 is refused since it would read back as the end of a field.
TEST(RecordCodec, ValuesEncodeOrNameTheFault) {
  struct Case {
    std::string_view value;
    EncodeOptions options;
    std::string_view expected;  // the bytes, or the start of the error
    bool ok;
  } cases[] = {
      {"Caf\xC3\xA9\r\nnext\nlast\rend", {}, "Caf\x82\rnext\rlast\rend", true},
      {"tab\there", {}, "tab\there", true},
      {"euro \xE2\x82\xAC", {}, "\"\xE2\x82\xAC\" (U+20AC) has no code page 437 form", false},
      {"euro \xE2\x82\xAC", {false, true}, "euro ?", true},
      {"\xC3\xB2", {}, "\"\xC3\xB2\" (U+00F2) stands for a code", false},
      {"\xC3\xB2", {true, false}, "\x95", true},
      {"bad \xC3", {}, "invalid UTF-8", false},
      {"bad \xED\xA0\x80", {}, "invalid UTF-8", false},  // a surrogate
      {"over \xC0\xAF", {}, "invalid UTF-8", false},
      {std::string_view("nul\0x", 5), {}, "\"\" (U+0000)", false},
      {"sep \x12", {}, "\"\" (U+0012)", false},
  };
  for (const Case& c : cases) {
    const EncodedValue got = encode_value(c.value, c.options);
    EXPECT_EQ(got.ok(), c.ok) << c.value;
    if (c.ok)
      EXPECT_EQ(std::string(got.bytes.begin(), got.bytes.end()), c.expected);
    else
      EXPECT_EQ(got.error.substr(0, c.expected.size()), c.expected);
  }
}

TEST(RecordCodec, EveryRecordByteComesBackFromItsValue) {
  for (int b = 1; b < 256; ++b) {
    const std::uint8_t byte = static_cast<std::uint8_t>(b);
    // Left out are the line ends, the field mark 18 and the four style codes, which record_values
    // drops here and so leaves nothing to encode.
    if (b == 10 || b == 13 || b == 18 || b == 0x95 || b == 0xA2 || b == 0x97 || b == 0xA3) continue;
    // The x in front keeps byte 5 from standing first, where it would read as the start of a
    // margin prefix.
    const std::vector<std::uint8_t> text = {'x', byte};
    const std::string value = record_values(text, 1, false)[0];
    const EncodedValue back = encode_value(value, {});
    ASSERT_TRUE(back.ok()) << b << ": " << back.error;
    EXPECT_EQ(back.bytes, text) << b;
  }
}

TEST(RecordCodec, JoinedFieldsAreSeparatedAsTheEditorWritesThem) {
  // The empty middle field keeps its separator; without it "c" would move up into the second
  // field.
  EXPECT_EQ(join_record({bytes("a"), bytes(""), bytes("c")}, 9, 77), bytes("a\x12\r\x12\rc"));
  // A text beginning with a 5 of its own gets a prefix, or it would read as one.
  EXPECT_EQ(join_record({bytes("\x05x")}, 0, 76), bytes("\x05\xFF\x4C\x05x"));
  // Reading removes just the 3-byte prefix, whose last byte 0x4C is the margin 76. The text's own
  // 5 remains and becomes U+2663.
  EXPECT_EQ(record_values(join_record({bytes("\x05x")}, 0, 76), 1, false), std::vector<std::string>{"\xE2\x99\xA3x"});
}

}  // namespace
}  // namespace fylo::tool
