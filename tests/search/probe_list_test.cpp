// Compiling parsed keys into the probe list, and keeping it within its 80
// entries without losing a record that matches.
#include "search/probe_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "search_test_support.h"

namespace fylo::search {
namespace {

using testing::bytes;
using testing::parsed_keys;

std::vector<std::uint16_t> probes_of(std::initializer_list<std::pair<int, std::string_view>> lines,
                                     int field_count) {
  const SearchKeys keys = parsed_keys(lines, field_count);
  const ProbeList list = build_probe_list(keys, field_count);
  return {list.entries().begin(), list.entries().end()};
}

// joh 17, ohn 202, smi 145, mit 18, ith 218, col 74, olo 243, lou 230, abc 237
TEST(BuildProbeList, TrigramsAndOperators) {
  const struct {
    std::vector<std::pair<int, std::string_view>> lines;
    int fields;
    std::vector<std::uint16_t> expected;
  } cases[] = {
      {{}, 0, {255}},
      {{{0, "john"}}, 0, {17, 202, 255}},
      {{{0, "John Smith"}}, 0, {17, 202, 255}},  // the run ends at the blank
      {{{0, "john&smith"}}, 0, {17, 202, 251, 145, 18, 218, 255}},
      {{{0, "john|smith"}}, 0, {17, 202, 252, 145, 18, 218, 255}},
      {{{1, "john"}}, 1, {253, 17, 202, 255}},  // an empty Global line leaves only the mark
      {{{0, "abc"}, {2, "john"}}, 2, {237, 253, 17, 202, 255}},
      {{{0, "abc"}, {3, "john"}}, 2, {237, 255}},  // not a line of this file
      {{{0, "ab"}}, 0, {255}},                     // two characters give no probes
      {{{0, "ab&john"}}, 0, {251, 17, 202, 255}},
      {{{0, "john&"}}, 0, {17, 202, 251, 255}},
      {{{0, "colou+r"}}, 0, {74, 243, 230, 255}},
      {{{0, "colou*r"}}, 0, {74, 243, 255}},  // the u may be absent
      {{{0, "john*"}}, 0, {17, 255}},
      {{{0, "jo?n"}}, 0, {255}},
      {{{0, "joh\\n"}}, 0, {17, 255}},
      {{{0, "joh\x82n"}}, 0, {17, 255}},  // above 128 ends the run
      {{{0, "*john"}}, 0, {255}},
      {{{0, "john"}, {1, "ab|smith"}}, 1, {17, 202, 255}},  // line 1 lets every record through
      {{{0, "john"}, {1, "ab&smith"}}, 1, {17, 202, 253, 251, 145, 18, 218, 255}},
  };
  for (const auto& c : cases) {
    SearchKeys keys;
    for (const auto& [line, text] : c.lines) testing::type_line(keys, line, text);
    keys.parse_search_keys(c.fields);
    const ProbeList list = build_probe_list(keys, c.fields);
    const auto entries = list.entries();
    EXPECT_EQ(std::vector<std::uint16_t>(entries.begin(), entries.end()), c.expected)
        << (c.lines.empty() ? "" : c.lines[0].second);
  }
}

TEST(TrigramRun, EndsAtTheFirstCharacterThatIsNotPlain) {
  const struct {
    std::string_view key;
    std::size_t run;
  } cases[] = {
      {"smith", 5}, {"sm?th", 2}, {"sm th", 2}, {"a+b", 1},   {"aa*b", 1},  {"a*b", 0},
      {"ab\\*", 2}, {"x\x80y", 3}, {"x\x81y", 1}, {"x\ry", 1}, {"abc**", 2}, {"", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(trigram_run(bytes(c.key)), c.run) << c.key;
}

const std::string kLongWord = std::string("abcdefghijklmnopqrstuvwxyz") + "abcdefghijklmnopqrstuvwxyz" + "abcdefghijkl";

TEST(BuildProbeList, LinesThatDoNotFitKeepTheirOperatorsWithFewerCodes) {
  ASSERT_EQ(kLongWord.size(), kKeyLength);
  // The Global line takes 62 codes; 17 entries remain before the end mark.
  const auto entries =
      probes_of({{0, kLongWord}, {1, "abcdefghijklmnop&qrstuvwxyz|abcdefghij"}, {2, "john"}}, 2);
  ASSERT_LE(entries.size(), kProbeListSize);
  ASSERT_EQ(entries.back(), probe::kEnd);
  const std::vector<std::uint16_t> line1(entries.begin() + 62, entries.begin() + 77);
  // Four codes of each sub-key: the first four of each run.
  EXPECT_EQ(line1[0], probe::kLineMark);
  EXPECT_EQ(line1[5], probe::kAnd);
  EXPECT_EQ(line1[10], probe::kOr);
  const auto alone = probes_of({{0, "abcdefghijklmnop&qrstuvwxyz|abcdefghij"}}, 0);
  EXPECT_EQ(std::vector<std::uint16_t>(line1.begin() + 1, line1.begin() + 5),
            std::vector<std::uint16_t>(alone.begin(), alone.begin() + 4));
  EXPECT_EQ(line1[6], alone[15]);  // the first code of qrstuvwxyz
  // Line 2 keeps one code in the two entries left.
  EXPECT_EQ(std::vector<std::uint16_t>(entries.begin() + 77, entries.end()),
            (std::vector<std::uint16_t>{probe::kLineMark, 17, probe::kEnd}));
}

TEST(BuildProbeList, ALineThatCannotFitIsLeftToTheMatcher) {
  // 62 codes, then 15 entries for line 1 leave two: too few for line 2 even
  // with one code per sub-key, enough for line 4 (line 3 tests nothing).
  const auto entries = probes_of(
      {{0, kLongWord}, {1, "abcdefghijklmnop"}, {2, "abcd&efgh&ijkl"}, {3, "xy"}, {4, "john"}}, 4);
  ASSERT_EQ(entries.size(), kProbeListSize);
  EXPECT_EQ(entries[62], probe::kLineMark);
  EXPECT_EQ(std::vector<std::uint16_t>(entries.begin() + 77, entries.end()),
            (std::vector<std::uint16_t>{probe::kLineMark, 17, probe::kEnd}));
}

TEST(BuildProbeList, NeverMoreThanItsEntries) {
  SearchKeys keys;
  for (int i = 0; i < kKeyLineCount; ++i) testing::type_line(keys, i, "abcdef&ghijkl&mnopqr&stuvwx|yzabcd&efghij");
  keys.parse_search_keys(15);
  const ProbeList list = build_probe_list(keys, 15);
  const auto entries = list.entries();
  EXPECT_LE(entries.size(), kProbeListSize);
  EXPECT_EQ(entries.back(), probe::kEnd);
}

TEST(ProbeList, AppendRefusesWhatDoesNotFit) {
  ProbeList list;
  const std::vector<std::uint16_t> run(kProbeListSize - 1, 7);
  EXPECT_FALSE(list.append(std::vector<std::uint16_t>(kProbeListSize, 7)));
  EXPECT_EQ(list.entries().size(), 1u);
  EXPECT_TRUE(list.append(run));
  EXPECT_FALSE(list.append(std::vector<std::uint16_t>{7}));
  EXPECT_EQ(list.entries().size(), kProbeListSize);
  EXPECT_EQ(list.entries().back(), probe::kEnd);
}

}  // namespace
}  // namespace fylo::search
