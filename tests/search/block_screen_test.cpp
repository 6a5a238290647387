// Screening index blocks: widening to whole records for each density, the
// trigrams of a sub-key tested per signature string, and records whose
// fields lie in different signature strings.
#include "search/block_screen.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "index/signature.h"
#include "search/record_matcher.h"
#include "search_test_support.h"

namespace fylo::search {
namespace {

using testing::Area;
using testing::block_of;
using testing::bytes;
using testing::parsed_keys;
using testing::record_of;

TEST(BlockScreen, WidensToTheColumnsOfARecord) {
  const struct {
    int strings_per_record;
    int column;
    std::uint16_t widened;
  } cases[] = {
      {1, 3, 0x0800}, {2, 3, 0x0C00}, {2, 8, 0x0003},  {4, 9, 0x000F},
      {4, 6, 0xF000}, {8, 0, 0xFF00}, {8, 15, 0x00FF}, {16, 7, 0xFFFF},
  };
  for (const auto& c : cases) {
    const BlockScreen screen(c.strings_per_record);
    EXPECT_EQ(screen.widen(index::column_mask(c.column)), c.widened) << "D " << c.strings_per_record;
  }
  const BlockScreen screen(4);
  EXPECT_EQ(screen.widen(0x0101), 0x0F0F);  // columns 0 and 8: records 0 and 2
  EXPECT_EQ(screen.widen(0), 0);
  EXPECT_EQ(screen.records_per_block(), 4);
  EXPECT_EQ(screen.record_bits(1), 0xF000);
}

std::uint16_t screen_of(int strings_per_record, std::initializer_list<std::pair<int, std::string_view>> lines,
                        int fields, const Area& area) {
  const SearchKeys keys = parsed_keys(lines, fields);
  return BlockScreen(strings_per_record).screen_block(build_probe_list(keys, fields), area);
}

TEST(BlockScreen, PassesTheRecordsThatHoldTheTrigrams) {
  std::vector<std::string> records(16, record_of({"alpha beta gamma"}));
  records[3] = record_of({"dear John"});
  records[7] = record_of({"johnny be good"});
  records[9] = record_of({"smith"});
  const Area area = block_of(1, records);
  const BlockScreen screen(1);
  EXPECT_EQ(screen_of(1, {{0, "john"}}, 0, area), screen.record_bits(3) | screen.record_bits(7));
  EXPECT_EQ(screen_of(1, {{0, "john|smith"}}, 0, area),
            screen.record_bits(3) | screen.record_bits(7) | screen.record_bits(9));
  EXPECT_EQ(screen_of(1, {{0, "john&smith"}}, 0, area), 0);
  EXPECT_EQ(screen_of(1, {{0, "jo"}}, 0, area), 0xFFFF);  // no probes
  EXPECT_EQ(screen_of(1, {}, 0, area), 0xFFFF);
}

TEST(BlockScreen, ASubKeysTrigramsComeFromOneSignatureString) {
  // Record 0 of D = 2 with "joh" only in column 0 and "ohn" only in column 1,
  // as no text can make them: john is not there, joh and ohn are.
  Area area{};
  const auto set = [&](int word, int column) {
    const std::uint16_t mask = index::column_mask(column);
    area[2 * word] |= static_cast<std::uint8_t>(mask);
    area[2 * word + 1] |= static_cast<std::uint8_t>(mask >> 8);
  };
  set(17, 0);
  set(202, 1);
  EXPECT_EQ(screen_of(2, {{0, "john"}}, 0, area), 0);
  EXPECT_EQ(screen_of(2, {{0, "joh&ohn"}}, 0, area), BlockScreen(2).record_bits(0));
  EXPECT_EQ(screen_of(2, {{0, "joh"}, {1, "ohn"}}, 1, area), BlockScreen(2).record_bits(0));
}

TEST(BlockScreen, StopsWhenNoRecordIsLeft) {
  const Area area = block_of(1, {record_of({"nothing here"})});
  EXPECT_EQ(screen_of(1, {{0, "john"}, {1, "ab|cd"}, {2, "nothing"}}, 2, area), 0);
}

// The help screen's example: Name john&smith, Address philadelphia|baltimore,
// with the Name and Address fields far enough apart to lie in different
// signature strings of the record.
TEST(BlockScreen, TheHelpScreensExampleAcrossSignatureStrings) {
  std::string filler;
  for (int i = 0; i < 60; ++i) filler += "lorem ipsum dolor sit amet ";
  const std::string found = record_of({"Smith, John", filler, "Baltimore, Maryland"});
  const std::string elsewhere = record_of({"Smith, John", filler, "Boston, Massachusetts"});
  const std::string other = record_of({"Jones, Mary", filler, "Philadelphia"});
  for (const int d : {1, 2, 4, 8, 16}) {
    const BlockScreen screen(d);
    const int r = screen.records_per_block();
    std::vector<std::string> records;
    for (int p = 0; p < r; ++p) records.push_back(p % 3 == 0 ? found : p % 3 == 1 ? elsewhere : other);
    const Area area = block_of(d, records);
    const SearchKeys keys = parsed_keys({{1, "john&smith"}, {3, "philadelphia|baltimore"}}, 3);
    const std::uint16_t total = screen.screen_block(build_probe_list(keys, 3), area);
    for (int p = 0; p < r; ++p) {
      const bool matches = match_record(keys, bytes(records[static_cast<std::size_t>(p)]), 3);
      EXPECT_EQ(matches, p % 3 == 0) << "D " << d << " position " << p;
      if (matches) {
        EXPECT_TRUE(screen.passes(total, p)) << "D " << d << " position " << p;
      }
    }
    if (d == 1) {
      EXPECT_EQ(total, screen.record_bits(0) | screen.record_bits(3) | screen.record_bits(6) |
                           screen.record_bits(9) | screen.record_bits(12) | screen.record_bits(15));
    }
  }
}

TEST(BlockScreen, ManyBlocksAtOnceScreenAsEachAlone) {
  std::mt19937 random(3);
  std::vector<Area> areas(600);  // more blocks than are screened side by side
  for (Area& area : areas)
    for (std::uint8_t& byte : area) byte = static_cast<std::uint8_t>(random() & random() & 0xFF);
  const std::size_t n = areas.size();
  // Word t of every block, code after code, as the signature cache holds them.
  std::vector<std::uint8_t> words(static_cast<std::size_t>(index::kTrigramModulus) * n * 2);
  for (std::size_t t = 0; t < static_cast<std::size_t>(index::kTrigramModulus); ++t)
    for (std::size_t k = 0; k < n; ++k)
      for (std::size_t j = 0; j < 2; ++j) words[(t * n + k) * 2 + j] = areas[k][2 * t + j];
  for (const char* key : {"philadelphia", "john&smith", "anna|nana&river", "ab", "colour|x"}) {
    const ProbeList probes = build_probe_list(parsed_keys({{0, key}}, 0), 0);
    for (const int d : {1, 4, 16}) {
      const BlockScreen screen(d);
      std::vector<std::uint16_t> out(n);
      screen.screen_blocks(probes, [&](std::uint16_t code) { return words.data() + code * n * 2; }, std::span(out));
      for (std::size_t k = 0; k < n; ++k) ASSERT_EQ(out[k], screen.screen_block(probes, areas[k])) << key << " block " << k;
    }
  }
}

}  // namespace
}  // namespace fylo::search
