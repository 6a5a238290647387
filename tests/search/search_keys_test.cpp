// Parsing the key lines into sub-keys and putting the operators back.
#include "search/search_keys.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

#include "search_test_support.h"

namespace fylo::search {
namespace {

using testing::parsed_keys;
using testing::type_line;

// Copies each sub-key out of the line as its own string, in the order sub_keys gives them, so one
// EXPECT_EQ can compare the whole list and print it on failure.
std::vector<std::string> sub_key_texts(const SearchKeys& keys, int line) {
  std::vector<std::string> texts;
  for (const SubKey& key : keys.sub_keys(line)) {
    const auto text = keys.sub_key_text(line, key);
    texts.emplace_back(text.begin(), text.end());
  }
  return texts;
}

// Gives one character per sub-key, not one per typed operator. The first sub-key has no operator
// before it and still carries '&', so "a|b" yields "&|" and a lone "smith" yields "&".
std::string operators(const SearchKeys& keys, int line) {
  std::string ops;
  for (const SubKey& key : keys.sub_keys(line)) ops += key.joined_by;
  return ops;
}

TEST(ParseSearchKeys, SplitsAtOperatorsAndFoldsCase) {
  const struct {
    std::string_view typed;
    std::vector<std::string> sub_keys;
    std::string operators;
    std::string_view restored;
  } cases[] = {
      {"", {}, "", ""},
      {"smith", {"smith"}, "&", "smith"},
      {"John&Smith", {"john", "smith"}, "&&", "john&smith"},
      {"philadelphia|baltimore", {"philadelphia", "baltimore"}, "&|", "philadelphia|baltimore"},
      {"a&b|c&d", {"a", "b", "c", "d"}, "&&|&", "a&b|c&d"},
      {"john & smith", {"john ", " smith"}, "&&", "john & smith"},  // blanks belong to the sub-keys
      {"john&", {"john", ""}, "&&", "john&"},
      {"|john", {"", "john"}, "&|", "|john"},
      {"SM?TH*", {"sm?th*"}, "&", "sm?th*"},
      {"\xC1\xDA\xDB\x80", {"\xE1\xFA\xDB\x80"}, "&", "\xE1\xFA\xDB\x80"},  // 193-218 fold, others stay
      // Twelve sub-keys: the 10th operator and everything after it go.
      {"a&b&c&d&e&f&g&h&i&j&k&l", {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j"}, "&&&&&&&&&&",
       "a&b&c&d&e&f&g&h&i&j"},
      {"a|b|c|d|e|f|g|h|i|j|k", {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j"}, "&|||||||||",
       "a|b|c|d|e|f|g|h|i|j"},
  };
  for (const auto& c : cases) {
    SearchKeys keys = parsed_keys({{0, c.typed}}, 0);
    EXPECT_EQ(sub_key_texts(keys, 0), c.sub_keys) << c.typed;
    EXPECT_EQ(operators(keys, 0), c.operators) << c.typed;
    // Restoring does not bring back the typed case: folding changes the line itself, so
    // "John&Smith" returns as "john&smith".
    keys.restore_key_operators();
    EXPECT_EQ(keys.text(0), c.restored) << c.typed;
  }
}

// A second parse must not find the sub-keys that the first one cut off. If "k" and "l" were still
// in the line behind the tenth sub-key, the second round could pick them up again.
TEST(ParseSearchKeys, DroppedSubKeysStayDropped) {
  SearchKeys keys = parsed_keys({{0, "a&b&c&d&e&f&g&h&i&j&k&l"}}, 0);
  keys.restore_key_operators();
  keys.parse_search_keys(0);
  keys.restore_key_operators();
  EXPECT_EQ(keys.text(0), "a&b&c&d&e&f&g&h&i&j");
  const auto line = keys.line(0);
  // Ten one-letter sub-keys and the nine operators between them take 10 + 9 = 19 characters, so
  // from index 19 on the line must hold nothing but zeros.
  EXPECT_TRUE(std::all_of(line.begin() + 19, line.end(), [](char c) { return c == 0; }));
}

TEST(ParseSearchKeys, OnlyTheLinesOfTheFileCount) {
  SearchKeys keys = parsed_keys({{0, "g"}, {1, "one"}, {2, "two"}, {3, "three"}}, 2);
  EXPECT_EQ(sub_key_texts(keys, 1), std::vector<std::string>{"one"});
  EXPECT_EQ(sub_key_texts(keys, 2), std::vector<std::string>{"two"});
  EXPECT_TRUE(keys.sub_keys(3).empty());
  keys.restore_key_operators();
  EXPECT_EQ(keys.text(3), "three");  // kept for a later file with more fields

  keys.parse_search_keys(0);
  EXPECT_TRUE(keys.sub_keys(1).empty());
}

TEST(ParseSearchKeys, ParsingTwiceKeepsTheKeys) {
  SearchKeys keys = parsed_keys({{0, "john&smith|jones"}}, 0);
  // No restore comes between the two parses, so the second one starts from a line already split
  // and must still find both operators.
  keys.parse_search_keys(0);
  EXPECT_EQ(sub_key_texts(keys, 0), (std::vector<std::string>{"john", "smith", "jones"}));
  keys.restore_key_operators();
  keys.restore_key_operators();  // only once after a parse
  EXPECT_EQ(keys.text(0), "john&smith|jones");
}

TEST(ParseSearchKeys, AFullLineOfSixtyFourCharacters) {
  SearchKeys keys;
  // 31 + 1 + 32 = 64 characters. type_line copies no more than kKeyLength, so the comparison at
  // the end also fails if the last character was cut.
  const std::string typed = std::string(31, 'x') + "&" + std::string(32, 'y');
  type_line(keys, 0, typed);
  keys.parse_search_keys(0);
  EXPECT_EQ(sub_key_texts(keys, 0), (std::vector<std::string>{std::string(31, 'x'), std::string(32, 'y')}));
  keys.restore_key_operators();
  EXPECT_EQ(keys.text(0), typed);
}

TEST(SearchKeys, EraseAllClearsEveryLine) {
  SearchKeys keys = parsed_keys({{0, "a"}, {15, "b"}}, 15);
  keys.erase_all();
  // Goes over all the lines, not just the two typed ones, and checks both the text and the
  // sub-keys, since either could be left behind alone.
  for (int i = 0; i < kKeyLineCount; ++i) {
    EXPECT_EQ(keys.text(i), "");
    EXPECT_TRUE(keys.sub_keys(i).empty());
  }
}

}  // namespace
}  // namespace fylo::search
