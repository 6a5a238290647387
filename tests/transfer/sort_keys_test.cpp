// Sort keys: the key string of a record, the keys of a range in the sort
// area, and the order the sort gives, equal keys included.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "transfer/sort_keys.h"
#include "transfer_test_support.h"

namespace fylo::transfer {
namespace {

using testing::Bytes;
using testing::bytes_of;
using testing::fields_of;

// Builds one key string and returns it without its zero byte. The buffer is filled with 0xEE
// first, so that a missing terminator can't be hidden by a zero that was there before. The length
// n that write_key_string returns includes the terminator, hence n - 1.
std::string key_of(std::string_view record, bool with_fields, SortFields fields = {}, int offset = 0) {
  Bytes text = bytes_of(record);
  text.push_back(0);
  std::array<std::uint8_t, kLongestKeyString> out;
  out.fill(0xEE);
  const std::size_t n = write_key_string(out, offset, text, with_fields, fields);
  EXPECT_EQ(out[n - 1], 0) << "ends with its zero byte";
  return std::string(out.begin(), out.begin() + static_cast<long>(n - 1));
}

// A key starts with the offset, right-aligned in four characters, and a blank. Skipped bytes still
// use up the twenty: in "one\rtwo\x12\rthree four five" the first nine bytes give only "onetwo",
// and the eleven left reach the blank after "four". The three-byte margin prefix is not counted.
TEST(SortKeyString, WithoutFieldsTheFirstTwentyCharactersAfterTheMargins) {
  struct {
    const char* what;
    std::string record;
    std::string key;
  } cases[] = {
      {"folded to lower case", "Smith, Anne", "   0 smith, anne"},
      {"twenty characters at most", "abcdefghijklmnopqrstuvwxyz", "   0 abcdefghijklmnopqrst"},
      {"margin prefix skipped", "\x05\x03\x40Zebra", "   0 zebra"},
      {"line ends skipped but counted", "one\rtwo\x12\rthree four five", "   0 onetwothree four "},
      {"bytes above 127 skipped but counted", "caf\x82 \xC1X\x7F", "   0 caf x\x7F"},
      {"an empty record", "", "   0 "},
  };
  for (const auto& c : cases) EXPECT_EQ(key_of(c.record, false), c.key) << c.what;
}

// The limit of fifteen counts bytes read, not bytes written. Three skipped bytes and twelve
// letters use it up, so that key gets no blank before the next field, although only twelve letters
// were written. Field 3 of a two-field record is treated like an empty one and leaves just its
// blank.
TEST(SortKeyString, WithFieldsFifteenCharactersOfEachSortFieldAndABlankAfterAShorterOne) {
  const std::string fifteen = "Abcdefghijklmno";
  struct {
    const char* what;
    std::vector<std::string> fields;
    SortFields sort;
    std::string key;
  } cases[] = {
      {"primary then secondary", {"Smith", "Anne"}, {1, 2}, "   0 smith anne "},
      {"secondary first", {"Smith", "Anne"}, {2, 1}, "   0 anne smith "},
      {"no secondary", {"Smith", "Anne"}, {1, 0}, "   0 smith "},
      {"fifteen characters: no blank", {fifteen, "Paris"}, {1, 2}, "   0 abcdefghijklmnoparis "},
      {"a longer field is cut", {fifteen + "pqr", "Paris"}, {1, 2}, "   0 abcdefghijklmnoparis "},
      {"fourteen characters take the blank", {fifteen.substr(0, 14), "X"}, {1, 2}, "   0 abcdefghijklmn x "},
      {"skipped bytes count towards fifteen", {"\x82\x82\x82" + fifteen, "X"}, {1, 2}, "   0 abcdefghijklx "},
      {"an empty or missing field is a blank", {"", "B"}, {1, 3}, "   0   "},
      {"the margin prefix is not part of field A", {"\x05\x01\x30Name", "B"}, {1, 0}, "   0 name "},
  };
  for (const auto& c : cases) EXPECT_EQ(key_of(fields_of(c.fields), true, c.sort), c.key) << c.what;
  EXPECT_EQ(key_of("x", false, {}, 3999), "3999 x");
  EXPECT_EQ(key_of("x", false, {}, 17), "  17 x");
}

// Fills a sort area with the given key texts, entry i for offset i.
void fill_area(SortArea area, const std::vector<std::string>& texts) {
  // Entries count from the start of the whole area, while key_area() starts behind the table, so
  // the table size is subtracted when a key is written. The first entry is kSortTableSize; after "
  // 0 smith" and its zero byte the second is 11 higher.
  std::size_t next = kSortTableSize;
  for (std::size_t i = 0; i < texts.size(); ++i) {
    const std::string key = (i < 10 ? "   " : i < 100 ? "  " : i < 1000 ? " " : "") + std::to_string(i) + " " + texts[i];
    area.set_entry(static_cast<int>(i), static_cast<std::uint32_t>(next));
    std::copy(key.begin(), key.end(), area.key_area().begin() + static_cast<long>(next - kSortTableSize));
    area.key_area()[next - kSortTableSize + key.size()] = 0;
    next += key.size() + 1;
  }
}

std::vector<int> sorted_offsets(SortArea area, int n) {
  std::vector<int> order;
  for (int i = 0; i < n; ++i) order.push_back(sorted_offset(area, i));
  return order;
}

// With seven keys the gaps are 3 and 1. The gap of 3 moves smith 0 to the end, behind smiths 2 and
// 5, and the last pass leaves equal keys as they stand, giving 2 5 0. The result also shows that
// the offset digits are not compared, since they would put 0 first.
TEST(SortKeys, EqualKeysComeOutInTheOrderTheHalvingGapSortGives) {
  std::vector<std::uint8_t> bytes(kSortAreaSize);
  SortArea area(bytes);
  // A stable sort would give the smiths as 0 2 5.
  fill_area(area, {"smith", "jones", "smith", "adams", "jones", "smith", "brown"});
  sort_keys(area, 7);
  EXPECT_EQ(sorted_offsets(area, 7), (std::vector<int>{3, 6, 1, 4, 2, 5, 0}));
  fill_area(area, {"b", "a", "b", "a", "c", "a"});
  sort_keys(area, 6);
  EXPECT_EQ(sorted_offsets(area, 6), (std::vector<int>{3, 1, 5, 0, 2, 4}));
}

// The zero byte that ends a key is lower than any character, so "" comes before "a" and "a" before
// "a b". The blank, 32, puts "a b" before "ab".
TEST(SortKeys, OrdersByUnsignedBytesWithTheShorterTextFirst) {
  std::vector<std::uint8_t> bytes(kSortAreaSize);
  SortArea area(bytes);
  fill_area(area, {"ab", "a", "\x7f", "a b", "", "b"});
  sort_keys(area, 6);
  EXPECT_EQ(sorted_offsets(area, 6), (std::vector<int>{4, 1, 3, 0, 5, 2}));
}

TEST(SortKeys, FourThousandRandomKeysEndInOrderAndEachOnce) {
  std::vector<std::uint8_t> bytes(kSortAreaSize);
  SortArea area(bytes);
  // The fixed seed repeats the same keys on each run. One letter of five, repeated one to three
  // times, gives at most 15 different texts, so the 4000 keys are full of ties.
  std::mt19937 random(7);
  std::vector<std::string> texts;
  for (int i = 0; i < kSortLimit; ++i) texts.push_back(std::string(1 + random() % 3, static_cast<char>('a' + random() % 5)));
  fill_area(area, texts);
  sort_keys(area, kSortLimit);
  std::vector<int> order = sorted_offsets(area, kSortLimit);
  for (std::size_t i = 1; i < order.size(); ++i)
    ASSERT_LE(texts[static_cast<std::size_t>(order[i - 1])], texts[static_cast<std::size_t>(order[i])]) << i;
  // Ordered neighbours alone would not reveal an entry lost or doubled among equal keys; once
  // sorted, the offsets must be exactly 0 to 3999.
  std::sort(order.begin(), order.end());
  for (int i = 0; i < kSortLimit; ++i) ASSERT_EQ(order[static_cast<std::size_t>(i)], i);
}

// Only the four digit characters are overwritten. Valid offsets run from 0 to 3999, so 4000 and -1
// both give -1. The 12 is accepted although the area holds a single key: the check is against the
// sort limit, not the number of keys in use.
TEST(SortKeys, AnOffsetOutsideTheRangeIsNoOffset) {
  std::vector<std::uint8_t> bytes(kSortAreaSize);
  SortArea area(bytes);
  fill_area(area, {"a"});
  std::copy_n("4000", 4, area.key_area().begin());
  EXPECT_EQ(sorted_offset(area, 0), -1);
  std::copy_n("  -1", 4, area.key_area().begin());
  EXPECT_EQ(sorted_offset(area, 0), -1);
  std::copy_n("  12", 4, area.key_area().begin());
  EXPECT_EQ(sorted_offset(area, 0), 12);
}

class BuildSortKeys : public testing::TransferTest {};

TEST_F(BuildSortKeys, BuildsTheKeysOfTheRangeAndUnloadsTheMemoryIndex) {
  open_fixed(1, "ADDR.FYL", 64, {"Name", "City"},
             {fields_of({"Smith", "Paris"}), fields_of({"Jones", "Rome"}), fields_of({"Adams", "Oslo"})});
  // Marks records 1 to 3 as held in the memory index, so that the zeros checked below must come
  // from build_sort_keys.
  files.slot(1).memory_first = 1;
  files.slot(1).memory_last = 3;
  // Offsets count from the start of the range, so record 2 gets offset 0. The keys stay in record
  // order, Rome before Oslo, because building does not sort.
  ASSERT_EQ(build_sort_keys(files, 1, 2, 3, {2, 1}), 2);
  const SortArea area = sort_area(files);
  EXPECT_EQ(area.key_string(0), "   0 rome jones ");
  EXPECT_EQ(area.key_string(1), "   1 oslo adams ");
  EXPECT_EQ(files.slot(1).memory_first, 0);
  EXPECT_EQ(files.slot(1).memory_last, 0);
}

TEST_F(BuildSortKeys, FourThousandKeysOfTheLongestKindFitAndOneMoreIsRefused) {
  const std::string long_field(40, 'W');
  std::vector<std::string> records(kSortLimit + 1, fields_of({long_field, long_field}));
  open_fixed(1, "BIG.FYL", 90, {"A", "B"}, records);
  // Records 1 to 4001 are one too many and give -1; 2 to 4001 are exactly 4000. Each key has five
  // characters of prefix, two full fields of 15 without blanks and a zero byte, 36 bytes in all.
  EXPECT_EQ(build_sort_keys(files, 1, 1, kSortLimit + 1, {1, 2}), -1);
  ASSERT_EQ(build_sort_keys(files, 1, 2, kSortLimit + 1, {1, 2}), kSortLimit);
  const SortArea area = sort_area(files);
  EXPECT_EQ(area.key_string(kSortLimit - 1), "3999 " + std::string(30, 'w'));
  EXPECT_LE(area.entry(kSortLimit - 1) + kLongestKeyString, kSortAreaSize);
  sort_keys(area, kSortLimit);
  EXPECT_EQ(sorted_offset(area, 0), 0) << "equal keys: the first stays first after the gap passes";
}

}  // namespace
}  // namespace fylo::transfer

namespace fylo::transfer {
namespace {

class SortError : public testing::TransferTest {};

TEST_F(SortError, ABadEntryIsShownWithItsOffsetIndexAndFirstBytes) {
  SortArea area = sort_area(files);
  area.set_entry(3, static_cast<std::uint32_t>(kSortTableSize));
  // Eight bytes are the seven characters and their zero. The offset 4123 is past the limit, which
  // makes the entry a bad one.
  std::copy_n("4123 ab", 8, area.key_area().begin());
  ASSERT_EQ(sorted_offset(area, 3), -1);
  keys("\r");
  report_sort_error(con, area, 3);
  // OFF is the number read from the key and NUM the index in the table. The seven numbers after
  // them are the key's bytes in decimal, from 52 for '4' to 98 for 'b'.
  EXPECT_TRUE(showed("OFF= 4123  NUM= 3    52  49  50  51  32  97  98|Error sorting. Copy aborted!  Press <Enter> to continue"));
  EXPECT_EQ(platform.bells(), 1);
}

}  // namespace
}  // namespace fylo::transfer
