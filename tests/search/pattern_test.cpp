// Sub-keys as patterns: the wildcard and repetition rules, the count a match
// consumes, and agreement with the rules tried literally (backtracking) on
// many small cases.
#include "search/pattern.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "search_test_support.h"

namespace fylo::search {
namespace {

using testing::bytes;

TEST(FindPattern, WildcardAndOperatorExamples) {
  const struct {
    std::string_view key;
    std::string_view text;
    bool found;
  } cases[] = {
      {"sm?th", "john smith", true},
      {"sm?th", "smyth", true},
      {"sm?th", "smth", false},
      {"a+b", "ab", true},
      {"a+b", "aaab", true},
      {"a+b", "b", false},
      {"*ith", "smith", true},
      {"*ith", "smit", false},
      {"colou*r", "color", true},
      {"colou*r", "colour", true},
      {"colou*r", "colouuur", true},
      {"colou*r", "colr", false},
      {"colou+r", "color", false},
      {"smith*", "smith", false},  // the rest after "*" must consume a character
      {"smith+", "smithh", false},
      {"*", "anything", false},
      {"", "anything", false},
      {"\\?", "who?", true},
      {"\\?", "who", false},
      {"\\*", "a*b", true},
      {"a\\", "a\\", true},  // a backslash that ends the sub-key is itself
      {"\\\\", "a\\b", true},
      {"\\?*x", "x", true},  // an escaped character may be repeated
      {"a??", "xa", true},   // "?" at the end of the text match nothing when the key ends with them
      {"a?b", "xa", false},
      {"?", "", false},
      {"?*", "a", false},  // one character, then a run that must consume one more
      {"?*", "ab", false},  // it ends in "*"
      {"+", "a", false},
      {"+x", "ax", true},
      {"+x", "x", false},
      {"**x", "x", true},
      {"john smith", "john  smith", false},
      {"\x82t\x82", "\x82t\x82", true},  // characters above 128 compare exactly
      {"\x82", "\x90", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(find_pattern(bytes(c.text), bytes(c.key)) >= 0, c.found) << c.key << " in " << c.text;
}

TEST(MatchPattern, CountsWhatTheMatchConsumes) {
  const struct {
    std::string_view key;
    std::string_view text;
    std::size_t at;
    int consumed;
  } cases[] = {
      {"smith", "smith", 0, 5},
      {"smith", "smith", 1, 0},
      {"a+b", "aaab", 0, 4},
      {"a*ab", "aaab", 0, 4},  // the run gives back one "a"
      {"*b", "abcb", 0, 4},    // the furthest "b" first
      {"b*", "bbb", 0, 0},
      {"ab?", "ab", 0, 2},
      {"ab??", "abc", 0, 3},
      {"x*y", "xxxyxy", 0, 4},
      {"?", "abc", 3, 0},  // at the end of the text
      {"c", "abc", 2, 1},
      {"c", "abc", 4, 0},  // past the end
  };
  for (const auto& c : cases)
    EXPECT_EQ(match_pattern(bytes(c.text), c.at, bytes(c.key)), c.consumed) << c.key << " at " << c.at << " of "
                                                                            << c.text;
}

TEST(FindPattern, ReturnsTheFirstPosition) {
  EXPECT_EQ(find_pattern(bytes("abcabc"), bytes("bc")), 1);
  EXPECT_EQ(find_pattern(bytes("abcabc"), bytes("b?")), 1);
  EXPECT_EQ(find_pattern(bytes("abcabc"), bytes("c?")), 2);
  EXPECT_EQ(find_pattern(bytes("abcab"), bytes("b??")), 1);
  EXPECT_EQ(find_pattern(bytes("xab"), bytes("b??")), 2);  // at the end the "?" match nothing
  EXPECT_EQ(find_pattern(bytes(""), bytes("a")), -1);
}

// The rules as written: each repetition takes its longest run and backs
// off from the furthest position, the rest of the key matched recursively.
int literal_match(std::string_view text, std::size_t t, std::string_view key, std::size_t k) {
  int count = 0;
  while (true) {
    if (k >= key.size()) return count;
    const char p = key[k];
    const bool has_q = k + 1 < key.size();
    bool any = false;
    char literal = 0;
    char op = 0;
    std::size_t next = k + 1;
    if (p == '?') {
      any = true;
    } else if (p == '*' || p == '+') {
      any = true;
      op = p;
    } else {
      literal = p;
      if (p == '\\' && has_q) literal = key[next++];
      if (next < key.size() && (key[next] == '*' || key[next] == '+')) op = key[next++];
    }
    const bool at_end = t >= text.size();
    if (op == '+') {
      if (at_end || (!any && text[t] != literal)) return 0;
      ++t;
      ++count;
      op = '*';
    }
    if (op == '*') {
      std::size_t end = t;
      while (end < text.size() && (any || text[end] == literal)) ++end;
      for (std::size_t y = end + 1; y-- > t;) {
        const int r = literal_match(text, y, key, next);
        if (r != 0) return count + static_cast<int>(y - t) + r;
      }
      return 0;
    }
    if (!any && (at_end || text[t] != literal)) return 0;
    if (any && at_end) {
      while (next < key.size() && key[next] == '?') ++next;
      return next >= key.size() ? count : 0;
    }
    ++t;
    ++count;
    k = next;
  }
}

TEST(MatchPattern, AgreesWithBacktrackingOnSmallCases) {
  std::mt19937 random(20240607);
  const std::string key_alphabet = "ab?*+\\";
  const std::string text_alphabet = "abc";
  int matches = 0;
  for (int trial = 0; trial < 20000; ++trial) {
    std::string key(random() % 7, ' ');
    for (char& c : key) c = key_alphabet[random() % key_alphabet.size()];
    std::string text(random() % 9, ' ');
    for (char& c : text) c = text_alphabet[random() % text_alphabet.size()];
    const Pattern pattern(bytes(key));
    int first = -1;
    for (std::size_t t = 0; t <= text.size() + 1; ++t) {
      const int expected = t <= text.size() ? literal_match(text, t, key, 0) : 0;
      ASSERT_EQ(pattern.match_at(bytes(text), t), expected) << "key " << key << " text " << text << " at " << t;
      if (expected > 0 && first < 0) first = static_cast<int>(t);
    }
    ASSERT_EQ(pattern.find_in(bytes(text)), first) << "key " << key << " text " << text;
    if (first >= 0) ++matches;
  }
  EXPECT_GT(matches, 2000);
}

TEST(FindPattern, ManyRepetitionsOnALongTextFinish) {
  const std::string key = std::string(30, '*') + "x";
  std::string text(4800, 'a');
  EXPECT_EQ(find_pattern(bytes(text), bytes(key)), -1);
  text.back() = 'x';
  EXPECT_EQ(find_pattern(bytes(text), bytes(key)), 0);
  EXPECT_EQ(match_pattern(bytes(text), 0, bytes(key)), 4800);
  EXPECT_EQ(find_pattern(bytes(text), bytes("a*a*a*a*a*a*a*a*a*a*a*a*b")), -1);
}

}  // namespace
}  // namespace fylo::search
