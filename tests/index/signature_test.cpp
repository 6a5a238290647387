// Signature strings: the trigram hash, the column-to-bit mapping, the parts
// of a record, and storing them in the index after a record is written.
#include "index/signature.h"

#include <gtest/gtest.h>

#include <random>

#include "storage/card_files.h"
#include "storage/storage_messages.h"
#include "storage/storage_test_support.h"

namespace fylo::index {
namespace {

using storage::testing::Bytes;
using namespace std::literals;

using Area = std::array<std::uint8_t, 512>;

// The words whose bit of the column is set.
std::vector<int> words_in_column(const Area& area, int column) {
  // The mask selects one bit of each of the 256 words, so the result lists the hash values
  // recorded for that column, in ascending order and without duplicates. Expected lists must be
  // sorted the same way before they are compared.
  std::vector<int> words;
  const std::uint16_t mask = column_mask(column);
  for (int h = 0; h < 256; ++h) {
    // The low byte of a word comes first in the area, whatever the byte order of the machine
    // running the test.
    const std::uint16_t word = static_cast<std::uint16_t>(area[2 * h] | area[2 * h + 1] << 8);
    if (word & mask) words.push_back(h);
  }
  return words;
}

Area signature_of(std::string_view text, int d, int first_column = 0) {
  Bytes bytes = storage::testing::bytes_of(text);
  // The closing zero counts towards the text length, which decides the part length: 11 characters
  // give L = 12.
  bytes.push_back(0);
  Area area{};
  compute_signature(d, first_column, bytes, area);
  return area;
}

TEST(Signature, ColumnsMapToBitsAsTheFileFormatSays) {
  // Columns 0 to 7 lie in the high byte and 8 to 15 in the low byte, each running upwards from its
  // lowest bit.
  const std::uint16_t expected[16] = {0x0100, 0x0200, 0x0400, 0x0800, 0x1000, 0x2000, 0x4000, 0x8000,
                                      0x0001, 0x0002, 0x0004, 0x0008, 0x0010, 0x0020, 0x0040, 0x0080};
  for (int c = 0; c < 16; ++c) EXPECT_EQ(column_mask(c), expected[c]) << c;
  // In the file's bytes: column 2 is bit 2 of the word's second byte,
  // column 9 bit 1 of its first.
  const Area two = signature_of("abc", 1, 2);
  // "abc" hashes to (97 * 100 + 98 * 10 + 99) % 251 = 10779 % 251 = 237, hence the word checked
  // here.
  EXPECT_EQ(two[2 * 237 + 1], 0x04);
  EXPECT_EQ(two[2 * 237], 0x00);
  const Area nine = signature_of("abc", 1, 9);
  EXPECT_EQ(nine[2 * 237], 0x02);
  EXPECT_EQ(nine[2 * 237 + 1], 0x00);
}

// A trigram needs three characters in a row without a separator, so "jo" and "a bc de f" set
// nothing. "john" gives two: "joh" is 11814 % 251 = 17 and "ohn" is 12250 % 251 = 202. A repeated
// word sets the same bit again, so "abc abc" lists 237 once.
TEST(Signature, HashesTrigramsOfWords) {
  struct {
    std::string_view text;
    std::vector<int> words;
  } cases[] = {
      {"abc", {237}},
      {"ABC", {237}},
      {"john", {17, 202}},
      {"jo", {}},
      {"", {}},
      {"a bc de f", {}},
      {"ab\rcd\x12\rde\nf", {}},
      {"abc abc", {237}},
      {"\xC1\xC2\xC3", {trigram_code(0xE1, 0xE2, 0xE3)}},
      {"\x80\xC0\xDB", {trigram_code(0x80, 0xC0, 0xDB)}},
      // the margin prefix: its 5 separates, its margins above 32 are characters
      {"\x05\x28\x46" "ab", {trigram_code(0x28, 'f', 'a'), trigram_code('f', 'a', 'b')}},
      {"\x05\x09\x46" "ab", {trigram_code('f', 'a', 'b')}},
  };
  for (const auto& c : cases) {
    std::vector<int> expected = c.words;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(words_in_column(signature_of(c.text, 1), 0), expected) << ::testing::PrintToString(std::string(c.text));
    // With D = 1 the whole text belongs to one column, so a bit in any of the other fifteen is an
    // error.
    for (int other = 1; other < 16; ++other) EXPECT_TRUE(words_in_column(signature_of(c.text, 1), other).empty());
  }
}

TEST(Signature, FoldsOnlyTheUpperCaseLetters) {
  for (int c = 0; c < 256; ++c) {
    const auto b = static_cast<std::uint8_t>(c);
    // Codes up to 32 fold to 0, the value that separates words. The two letter ranges move up by
    // 32, as 0x41 to 0x61, while their neighbours 0xC0 and 0xDB stay as they are.
    const int expected = c <= 32 ? 0 : (c >= 0x41 && c <= 0x5A) || (c >= 0xC1 && c <= 0xDA) ? c + 32 : c;
    EXPECT_EQ(fold_character(b), expected) << c;
  }
}

TEST(Signature, CutsTheTextIntoPartsAtSeparators) {
  struct {
    std::string_view text;
    int d;
    std::vector<std::vector<int>> columns;  // words per column from the first
  } cases[] = {
      // L = 12, part length 6: the blank is the 8th byte, 8 > 6
      {"abcdefg hij", 2, {{trigram_code('a', 'b', 'c'), trigram_code('b', 'c', 'd'), trigram_code('c', 'd', 'e'),
                           trigram_code('d', 'e', 'f'), trigram_code('e', 'f', 'g')},
                          {trigram_code('h', 'i', 'j')}}},
      // the blank is the 7th byte, 7 > 6
      {"abcdef ghij", 2, {{trigram_code('a', 'b', 'c'), trigram_code('b', 'c', 'd'), trigram_code('c', 'd', 'e'),
                           trigram_code('d', 'e', 'f')},
                          {trigram_code('g', 'h', 'i'), trigram_code('h', 'i', 'j')}}},
      // the blank is the 6th byte: everything stays in the first column
      {"abcde fghij", 2, {{trigram_code('a', 'b', 'c'), trigram_code('b', 'c', 'd'), trigram_code('c', 'd', 'e'),
                           trigram_code('f', 'g', 'h'), trigram_code('g', 'h', 'i'), trigram_code('h', 'i', 'j')},
                          {}}},
  };
  for (const auto& c : cases) {
    const Area area = signature_of(c.text, c.d);
    for (std::size_t j = 0; j < c.columns.size(); ++j) {
      std::vector<int> expected = c.columns[j];
      std::sort(expected.begin(), expected.end());
      // Two different trigrams may share a hash value, and the area holds a single bit for both,
      // so duplicates must go before the comparison.
      expected.erase(std::unique(expected.begin(), expected.end()), expected.end());
      EXPECT_EQ(words_in_column(area, static_cast<int>(j)), expected) << c.text << " column " << j;
    }
  }
}

TEST(Signature, ALongRecordSpreadsOverSixteenParts) {
  std::string text;
  // Each word takes 6 bytes with its blank, 1200 in all. With the closing zero, 1201 / 16 gives a
  // part length of 75, so a cut falls at the first blank past it, the 78th byte. Fifteen cuts use
  // 1170 bytes and leave 30 for part 16.
  for (int w = 0; w < 200; ++w) text += "word" + std::string(1, static_cast<char>('a' + w % 26)) + " ";
  const Area area = signature_of(text, 16);
  for (int c = 0; c < 16; ++c) EXPECT_FALSE(words_in_column(area, c).empty()) << c;
  // and the last part takes what remains: nothing is lost past part 16
  const Area with_columns_8_on = signature_of(text, 8, 8);
  for (int c = 0; c < 8; ++c) EXPECT_TRUE(words_in_column(with_columns_8_on, c).empty());
  for (int c = 8; c < 16; ++c) EXPECT_FALSE(words_in_column(with_columns_8_on, c).empty()) << c;
}

// The hash as it reads when written byte by byte, to hold the fast one to.
Area reference_signature(const Bytes& text, int d, int first_column) {
  Area area{};
  int c = first_column;
  int part = 1;
  std::size_t length = 0;
  while (length < text.size() && length < 4800 && text[length] != 0) ++length;
  // The length counts the zero byte when there is one within the text.
  const bool ended = length < text.size() && length < 4800;
  // The division rounds down, so a text shorter than d has part length 0 and every separator ends
  // a part until d parts are in use.
  const std::size_t part_length = std::min<std::size_t>(length + (ended ? 1 : 0), 4800) / static_cast<std::size_t>(d);
  std::size_t counter = 0;
  int a = 0, b = 0;
  for (std::size_t i = 0; i < std::min<std::size_t>(text.size(), 4800); ++i) {
    int byte = text[i];
    // Counting before the separator test makes the separator itself part of the count, which is
    // why a blank at byte 7 cuts a part of length 6 and one at byte 6 does not.
    ++counter;
    if (byte == 0) break;
    if (byte <= 32) {
      if (counter > part_length) {
        counter = 0;
        // The column stops advancing at the last part, which keeps it within first_column to
        // first_column + d - 1, the columns this record owns.
        if (part < d) {
          ++part;
          ++c;
        }
      }
      // A zero in the window suppresses every trigram that would contain the separator, so none
      // spans two words or two parts.
      byte = 0;
    } else if ((byte >= 0x41 && byte <= 0x5A) || (byte >= 0xC1 && byte <= 0xDA)) {
      byte += 32;
    }
    if (byte && a && b) {
      const int word = (a * 100 + b * 10 + byte) % 251;
      const std::uint16_t mask = column_mask(c);
      // The bits are or-ed in because the sixteen columns share each word; a plain assignment
      // would drop those set for earlier parts.
      area[2 * word] |= static_cast<std::uint8_t>(mask);
      area[2 * word + 1] |= static_cast<std::uint8_t>(mask >> 8);
    }
    a = b;
    b = byte;
  }
  return area;
}

TEST(Signature, MatchesTheByteByByteAlgorithmOnRandomTexts) {
  // The fixed seed gives the same texts on every run, so the round and D in a failure message are
  // enough to find the case again.
  std::mt19937 random(99);
  for (int round = 0; round < 400; ++round) {
    // Sizes run from 0 to 5199, so some texts pass the limit of 4800 bytes after which nothing is
    // hashed.
    Bytes text(random() % 5200);
    for (auto& byte : text) {
      const unsigned pick = random() % 10;
      // About two bytes in ten are separators and seven are lower-case letters, so words form and
      // parts get cut; the rest are arbitrary, including upper-case letters and zeros.
      byte = static_cast<std::uint8_t>(pick < 2 ? " \r\n\x12\x05"[random() % 5] : pick < 9 ? 'a' + random() % 26 : random() % 256);
    }
    if (!text.empty() && random() % 2) text[random() % text.size()] = 0;
    for (int d : {1, 2, 4, 8, 16}) {
      // The first column is a multiple of d, as for a real record: d = 4 gives 0, 4, 8 or 12, and
      // d = 16 only 0. The record's columns therefore never run past 15.
      const int first = static_cast<int>(random() % static_cast<unsigned>(16 / d)) * d;
      Area fast{};
      compute_signature(d, first, text, fast);
      ASSERT_EQ(fast, reference_signature(text, d, first)) << "round " << round << " D " << d;
    }
  }
}

TEST(Signature, ClearsOnlyTheRecordsColumns) {
  Area area;
  area.fill(0xFF);
  // Columns 4 to 7 have the masks 0x1000 to 0x8000, so only the upper half of each second byte may
  // change.
  clear_signature_columns(4, 4, area);
  for (int h = 0; h < 256; ++h) {
    ASSERT_EQ(area[2 * h + 1], 0x0F) << h;  // columns 4-7
    ASSERT_EQ(area[2 * h], 0xFF) << h;
  }
  area.fill(0xFF);
  clear_signature_columns(16, 0, area);
  EXPECT_TRUE(std::all_of(area.begin(), area.end(), [](std::uint8_t b) { return b == 0; }));
}

namespace testing = storage::testing;

class WriteSignatureTest : public storage::testing::StorageTest {
 protected:
  // Opens F.FYL with its index in slot 1, each record owning d columns. The index starts as its
  // 512-byte header alone, so any block found later was added by write_signature.
  void make_fixed(int d) {
    testing::HeaderValues values;
    values.record_size = "   32";
    testing::write_file(path("F.FYL"), storage::testing::make_header(values));
    testing::write_file(path("F.MAP"), storage::testing::make_index_header(0, d, 512, "   32"));
    open_card_file(1, "F.FYL", "F.MAP");
  }
  // Reads the file afresh, so the tests see what reached the disk and not a block held in memory.
  // Block 0 is the header, and the block asked for must already exist in the file.
  Area block_on_disk(int block) {
    const Bytes index = storage::testing::read_file(path("F.MAP"));
    Area area{};
    std::copy_n(index.begin() + 512 * block, 512, area.begin());
    return area;
  }
};


// With D = 1 a block holds 16 records, counted from record 0. Record 17 thus falls in block 1 + 17
// / 16 = 2, column 17 % 16 = 1, while record 16 takes column 0 of that block.
TEST_F(WriteSignatureTest, RecordSeventeenIsColumnOneOfBlockTwo) {
  make_fixed(1);
  for (std::int32_t n = 1; n <= 17; ++n) {
    set_record(n == 17 ? "abc" : "xyz");
    ASSERT_TRUE(write_signature(files, 1, n).ok()) << n;
  }
  EXPECT_EQ(testing::read_file(path("F.MAP")).size(), 3u * 512) << "the index grew block by block";
  const Area block2 = block_on_disk(2);
  EXPECT_EQ(block2[2 * 237 + 1], 0x02) << "mask 0x0200";
  EXPECT_EQ(words_in_column(block2, 1), std::vector<int>{237});
  EXPECT_EQ(words_in_column(block2, 0), std::vector<int>{trigram_code('x', 'y', 'z')}) << "record 16";
}

TEST_F(WriteSignatureTest, ARewrittenRecordLosesItsOldBitsAndAnEmptyOneHasNone) {
  // With D = 2 a block holds eight records, and record n starts at column 2 * n: record 3 owns
  // columns 6 and 7, record 2 owns 4 and 5.
  make_fixed(2);
  set_record("john");
  ASSERT_TRUE(write_signature(files, 1, 3).ok());
  set_record("abc");
  ASSERT_TRUE(write_signature(files, 1, 2).ok());
  Area block = block_on_disk(1);
  EXPECT_EQ(words_in_column(block, 6), (std::vector<int>{17, 202}));
  EXPECT_EQ(words_in_column(block, 4), std::vector<int>{237});
  set_record("");
  ASSERT_TRUE(write_signature(files, 1, 3).ok());
  block = block_on_disk(1);
  EXPECT_TRUE(words_in_column(block, 6).empty());
  EXPECT_TRUE(words_in_column(block, 7).empty());
  EXPECT_EQ(words_in_column(block, 4), std::vector<int>{237}) << "the neighbour keeps its bits";
}

TEST_F(WriteSignatureTest, OneRecordPerBlockOwnsAllSixteenColumns) {
  // Each record fills a block, so record 1 lands in block 2 and block 1 has to be created before
  // it, with no bits set.
  make_fixed(16);
  set_record("first record");
  ASSERT_TRUE(write_signature(files, 1, 1).ok());
  EXPECT_EQ(testing::read_file(path("F.MAP")).size(), 3u * 512) << "header, block 1 for record 0, block 2";
  EXPECT_FALSE(words_in_column(block_on_disk(2), 0).empty());
  EXPECT_TRUE(words_in_column(block_on_disk(1), 0).empty());
}

TEST_F(WriteSignatureTest, AFileWithoutIndexStoresNothing) {
  make_fixed(1);
  // The status is changed after opening, so the index file is there and could be written; success
  // with an unchanged size shows that it was left alone.
  files.slot(1).index_status = 'N';
  set_record("abc");
  EXPECT_TRUE(write_signature(files, 1, 1).ok());
  EXPECT_EQ(testing::read_file(path("F.MAP")).size(), 512u);
}

TEST_F(WriteSignatureTest, AFailedBlockWriteIsPassedBack) {
  make_fixed(1);
  // On Linux this device opens normally but refuses every write with ENOSPC, so the failure comes
  // from storing the block.
  files.slot(1).index = console::File::open("/dev/full");
  set_record("abc");
  const storage::Status written = write_signature(files, 1, 1);
  EXPECT_EQ(written.message(), storage::message::kIndexBlockNotStored);
  EXPECT_EQ(written.error(), ENOSPC);
  // The slot must not go on naming a block whose new bits never reached the disk.
  EXPECT_EQ(files.slot(1).cached_block, -1);
}

}  // namespace
}  // namespace fylo::index
