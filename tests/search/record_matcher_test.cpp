// Matching records on their text: field lines against their own fields, the
// Global line across the fields, and the bytes that are not text.
#include "search/record_matcher.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "search_test_support.h"

namespace fylo::search {
namespace {

using testing::bytes;
using testing::parsed_keys;
using testing::record_of;

struct Case {
  std::vector<std::pair<int, std::string_view>> keys;
  int fields;
  // Owns its bytes, because rows build it from temporaries that would be gone by the time a view
  // was read. Rows append the ending zero separately, since a string made from a literal stops at
  // its first zero.
  std::string record;
  bool matches;
  std::string_view why;
};

// Each case gets fresh keys, so nothing typed for one row reaches the next, and EXPECT lets later
// rows run after a mismatch.
void check(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    SearchKeys keys;
    for (const auto& [line, text] : c.keys) testing::type_line(keys, line, text);
    // Has to follow the last typed line and precede the match, which works on the parsed keys.
    keys.parse_search_keys(c.fields);
    EXPECT_EQ(match_record(keys, bytes(c.record), c.fields), c.matches) << c.why;
  }
}

// With a field count of 0 the byte 18 separates nothing, so ? can take it. In the margin rows the
// text begins at the fourth byte, after a 5 and two more: in 5, 10, "Old" the O is the second
// margin byte, which leaves "ld" and no "old".
TEST(MatchRecord, GlobalLineInAFileWithoutFields) {
  check({
      {{}, 0, record_of({"anything"}), true, "no keys: every record"},
      {{}, 0, std::string(1, '\0'), true, "no keys: also the empty record"},
      {{{0, "smith"}}, 0, record_of({"Mr SMITH of Leeds"}), true, "case folded"},
      {{{0, "Smith"}}, 0, record_of({"smithers"}), true, "anywhere in a word"},
      {{{0, "smith"}}, 0, record_of({"smyth"}), false, "absent"},
      {{{0, "john smith"}}, 0, record_of({"john\nsmith"}), false, "a line end is not a blank"},
      {{{0, "john?smith"}}, 0, record_of({"john\nsmith"}), true, "but any one character"},
      {{{0, "john?smith"}}, 0, "john\x12smith" + std::string(1, '\0'), true, "18 is a character here"},
      {{{0, "john&"}}, 0, record_of({"john"}), false, "an empty sub-key is never found"},
      {{{0, "|john"}}, 0, record_of({"john"}), true, "but its alternative is"},
      {{{0, "zzz|john&smith"}}, 0, record_of({"smith, john"}), true, "the second alternative"},
      {{{0, "john&zzz|qqq"}}, 0, record_of({"smith, john"}), false, "no alternative complete"},
      {{{0, "caf\x82"}}, 0, record_of({"CAF\x82 au lait"}), true, "0x82 as itself"},
      {{{0, "caf\x90"}}, 0, record_of({"caf\x82"}), false, "0x90 is not 0x82"},
      {{{0, "\xC1x"}}, 0, record_of({"\xE1X"}), true, "0xC1 folds to 0xE1"},
      // Byte 79 ("O") as right margin would make "old" of a text "ld ...".
      {{{0, "old"}}, 0, "\x05\x0aLold timer" + std::string(1, '\0'), true, "text after the margin prefix"},
      {{{0, "old"}}, 0, "\x05\x0aOld" + std::string(1, '\0'), false, "the margin bytes are not text"},
      {{{0, "?john"}}, 0, "\x05\x0aOjohn" + std::string(1, '\0'), false, "nor with a wildcard"},
  });
}

// Line n looks only in field n. The Global line may find each sub-key in a different field, but no
// single sub-key across two. The field count limits the Global line as well: with 2, "clerk" in
// field 3 is out of reach.
TEST(MatchRecord, FieldLines) {
  const std::string smith = record_of({"Smith, John", "12 Elm St, Philadelphia", "clerk"});
  check({
      {{{1, "john&smith"}}, 3, smith, true, "both in the Name field"},
      {{{2, "john"}}, 3, smith, false, "john is not in field 2"},
      {{{0, "john&clerk"}}, 3, smith, true, "Global sub-keys in different fields"},
      {{{0, "john clerk"}}, 3, smith, false, "nothing across a field separator"},
      {{{0, "john?"}}, 3, smith, true, "? at the end of a field matches nothing"},
      {{{0, "n?12"}}, 3, smith, false, "no wildcard across a field separator"},
      {{{1, "philadelphia|baltimore"}}, 3, smith, false, "the address is field 2"},
      {{{1, "john&smith"}, {2, "philadelphia|baltimore"}}, 3, smith, true, "the help screen's example"},
      {{{1, "john&smith"}, {2, "boston|baltimore"}}, 3, smith, false, "one line unsatisfied"},
      {{{1, "zzz|smith"}, {3, "clerk"}}, 3, smith, true, "alternatives on a field line"},
      {{{0, "clerk"}}, 2, smith, false, "text after the last field is not searched"},
      {{{3, "x"}}, 3, record_of({"only one field"}), false, "a missing field is empty"},
      {{{0, "one"}, {3, ""}}, 3, record_of({"only one field"}), true, "an empty line is satisfied"},
      {{{0, "john"}, {2, "elm"}}, 3, smith, true, "Global and field line together"},
      {{{0, "jones"}, {2, "elm"}}, 3, smith, false, "the Global line unsatisfied"},
  });
}

TEST(MatchRecord, FieldsStartAfterTheSeparatorAndItsLineEnd) {
  // Fields 2, 3 and 4 open after 18 13, 18 alone and 18 10. If the 13 were kept in field 2,
  // "?second" would match.
  const std::string text = "a\x12\rsecond\x12third\x12\nfourth" + std::string(1, '\0');
  check({
      {{{2, "second"}}, 4, text, true, "18 13"},
      {{{3, "third"}}, 4, text, true, "18 without a line end"},
      {{{4, "fourth"}}, 4, text, true, "18 10"},
      {{{2, "?second"}}, 4, text, false, "the line end is not part of the field"},
  });
}

TEST(MatchRecord, TextIsLookedAtUpToFortyEightHundredCharacters) {
  // 4795 letters put "xyzzy" at characters 4796 to 4800 and the q at 4801, so one record tests
  // both sides of the limit.
  std::string text(4795, 'a');
  text += "xyzzyq";
  text += '\0';
  check({
      {{{0, "xyzzy"}}, 0, text, true, "ends at 4800"},
      {{{0, "xyzzyq"}}, 0, text, false, "the 4801st character is not read"},
  });
}

}  // namespace
}  // namespace fylo::search
