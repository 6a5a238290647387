// The raw-text scan against the record matcher: over many generated records
// and keys, the scan never says "no" to a record the matcher takes nor "yes"
// to one it does not. Records have margin prefixes, fields cut by 18 with and
// without the line end after it, letters of both alphabets in both cases,
// bytes after their zero byte and texts longer than the bytes looked at;
// keys are cut from them and bent with wildcards, repetitions, escapes,
// operators and case, on the Global line and the field lines.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "console/case_fold.h"
#include "search/literal_finder.h"
#include "search/record_matcher.h"
#include "search/record_scan.h"
#include "search_test_support.h"

namespace fylo::search {
namespace {

using testing::bytes;
using Verdict = RecordScan::Verdict;

// Where the finder finds a literal in a text: the offset, or -1.
int found_at(std::string_view literal, std::string_view text) {
  const LiteralFinder finder(bytes(literal));
  const auto span = bytes(text);
  const std::uint8_t* at = finder.find(span.data(), span.data() + span.size());
  return at == span.data() + span.size() ? -1 : static_cast<int>(at - span.data());
}

TEST(LiteralFinder, FindsTheFirstPlaceInEitherCase) {
  const std::string long_text = std::string(40, 'x') + "tHe" + std::string(3, 'y');
  struct {
    std::string_view literal;
    std::string text;
    int expected;
  } cases[] = {
      {"the", "The cat", 0},
      {"the", "cat THE", 4},
      {"the", "th", -1},
      {"the", "tHe", 0},
      {"the", long_text, 40},  // in the block that ends the text
      {"the", std::string(47, 'x') + "the", 47},
      {"the", std::string(60, 't') + "h", -1},
      {"x", std::string(33, 'y') + "X", 33},
      {"\xE1" "b", "z\xC1" "B", 1},  // the second alphabet folds too
      {"\xFA", "\xDA", 0},
      {"\xFB", "\xDB", -1},  // past its end: no case
      {"`", "@", -1},        // a byte 0x20 apart that is no letter
      {"@", "`", -1},
      {"a\x12" "b", "A\x12" "B", 0},
      {"Ab", "ab Ab", -1},  // a capital in the literal: no folded text holds it
      {"", "abc", -1},
      {"abc", "", -1},
  };
  for (const auto& c : cases) EXPECT_EQ(found_at(c.literal, c.text), c.expected) << c.literal << " in " << c.text;
}

TEST(LiteralFinder, EveryStartAndEndOfALongText) {
  // The literal at each place of texts of every length: the vector blocks,
  // the block that ends the text and the byte loop all see it once.
  for (std::size_t length = 3; length < 70; ++length) {
    for (std::size_t at = 0; at + 3 <= length; ++at) {
      std::string text(length, 'q');
      text.replace(at, 3, "wIt");
      ASSERT_EQ(found_at("wit", text), static_cast<int>(at)) << length << " " << at;
      ASSERT_EQ(found_at("wit", text.substr(0, at + 2)), -1) << "cut short: " << length << " " << at;
    }
  }
}

class Generator {
 public:
  explicit Generator(unsigned seed) : random_(seed) {}

  int below(int n) { return static_cast<int>(random_() % static_cast<unsigned>(n)); }
  bool chance(int percent) { return below(100) < percent; }

  char letter() {
    static constexpr std::string_view kChars = "aabbcdeeehtwo  \xC1\xE1\xDA\xFA\xC9\xE9@`\r\n\x12?*+\\";
    return kChars[static_cast<std::size_t>(below(static_cast<int>(kChars.size())))];
  }

  std::string word() {
    static const std::string kWords[] = {"the", "THE", "with", "With", "\xC1lpha", "\xE1LPHA", "ab", "tion", "comp"};
    if (chance(50)) return kWords[below(9)];
    std::string w;
    for (int n = 1 + below(5); n > 0; --n) w += letter();
    return w;
  }

  std::string record(int fields) {
    std::string text;
    if (chance(20)) {
      text += '\x05';
      text += static_cast<char>(below(3) == 0 ? 't' : 1 + below(79));
      text += static_cast<char>(1 + below(79));
    }
    const int parts = std::max(fields, 1) + below(3) - 1;  // fewer and more than the fields
    const bool long_text = chance(3);
    for (int k = 1; k <= parts; ++k) {
      if (k != 1) text += chance(70) ? "\x12\r" : chance(50) ? "\x12\n" : "\x12";
      for (int w = long_text ? 1200 : below(8); w > 0; --w) text += word() + ' ';
    }
    text += '\0';
    if (chance(20)) text += word() + word();  // bytes after the zero byte
    return text;
  }

  // A sub-key cut from the record and bent.
  std::string sub_key(const std::string& source) {
    if (source.empty() || chance(10)) return word();
    const std::size_t length = static_cast<std::size_t>(1 + below(std::min<int>(8, static_cast<int>(source.size()))));
    const std::size_t at = static_cast<std::size_t>(below(static_cast<int>(source.size() - length + 1)));
    std::string key;
    for (char c : source.substr(at, length)) {
      if (c == '\0' || c == '&' || c == '|') continue;
      if ((c == '?' || c == '*' || c == '+' || c == '\\') && chance(70)) key += '\\';
      // The other case, and now and then the byte 0x20 away that is no letter.
      const auto b = static_cast<std::uint8_t>(c);
      if (chance(20) && (console::text_capital(b) || console::text_small(b) || c == '@' || c == '`'))
        c = static_cast<char>(c ^ 0x20);
      key += c;
    }
    for (int b = below(3) == 0 ? 1 + below(2) : 0; b > 0 && !key.empty(); --b) {
      const std::size_t p = static_cast<std::size_t>(below(static_cast<int>(key.size())));
      static const char* kBends[] = {"?", "*", "+", "?*", "\\"};
      key.insert(p, kBends[below(5)]);
    }
    return key;
  }

  std::string line(const std::string& source) {
    std::string text;
    for (int k = 1 + below(3); k > 0; --k) {
      if (!text.empty()) text += chance(70) ? '&' : '|';
      text += chance(3) ? "" : sub_key(source);
    }
    return text.substr(0, kKeyLength);
  }

 private:
  std::mt19937 random_;
};

TEST(RecordScan, AgreesWithTheMatcher) {
  Generator gen(19);
  int verdicts[3] = {};
  int taken = 0;
  for (int trial = 0; trial < 40000; ++trial) {
    const int fields = gen.chance(40) ? 0 : 1 + gen.below(4);
    const std::string record = gen.record(fields);
    const std::string text = record.substr(0, std::min(record.find('\0'), std::size_t{200}));
    // Keys parsed for a file with as many fields or more, as when the file
    // searched next has fewer fields than the one the keys were typed for.
    const int parsed_for = fields + (gen.chance(20) ? 1 : 0);
    SearchKeys keys;
    for (int line = 0; line <= parsed_for; ++line)
      if (gen.chance(line == 0 ? 80 : 25)) testing::type_line(keys, line, gen.line(text));
    keys.parse_search_keys(parsed_for);

    const bool matches = match_record(keys, bytes(record), fields);
    const Verdict verdict = RecordScan(keys, fields).screen(bytes(record));
    ++verdicts[static_cast<int>(verdict)];
    if (matches) ++taken;
    if (verdict == Verdict::kMaybe) continue;
    keys.restore_key_operators();
    ASSERT_EQ(verdict == Verdict::kYes, matches)
        << "fields " << fields << " keys \"" << keys.text(0) << "\" \"" << keys.text(1) << "\" \"" << keys.text(2)
        << "\" record \"" << record << "\"";
  }
  // Not a test that cannot fail: every verdict is given often, and the
  // matcher takes a fair share of the records.
  EXPECT_GT(verdicts[static_cast<int>(Verdict::kNo)], 4000);
  EXPECT_GT(verdicts[static_cast<int>(Verdict::kYes)], 4000);
  EXPECT_GT(verdicts[static_cast<int>(Verdict::kMaybe)], 4000);
  EXPECT_GT(taken, 8000);
}

TEST(RecordScan, DecidesPlainKeysAndLeavesTheRestToTheMatcher) {
  const std::string record = testing::record_of({"John Smith", "The\rHeath"}) + "zebra";
  struct {
    std::string_view global;
    std::string_view field2;
    int fields;
    Verdict expected;
  } cases[] = {
      {"smith", "", 0, Verdict::kYes},
      {"zebra", "", 0, Verdict::kNo},     // after the zero byte
      {"h\x12", "", 0, Verdict::kYes},     // without fields a separator is a character
      {"h\x12", "", 2, Verdict::kMaybe},   // with them it may cut the key
      {"heath", "", 1, Verdict::kNo},      // past the one field the keys reach
      {"heath", "", 2, Verdict::kYes},
      {"the&john", "", 2, Verdict::kYes},  // in different fields
      {"jo?n", "", 0, Verdict::kMaybe},
      {"jo?x", "", 0, Verdict::kNo},       // a piece is missing
      {"", "heath", 2, Verdict::kMaybe},   // a field line
      {"", "quux", 2, Verdict::kNo},
      {"quux|smith", "", 0, Verdict::kYes},
  };
  for (const auto& c : cases) {
    const SearchKeys keys = testing::parsed_keys({{0, c.global}, {2, c.field2}}, c.fields);
    EXPECT_EQ(RecordScan(keys, c.fields).screen(bytes(record)), c.expected) << c.global << " / " << c.field2;
  }
}

}  // namespace
}  // namespace fylo::search
