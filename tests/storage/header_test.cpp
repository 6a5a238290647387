// Source and index headers: every offset, the clamping of damaged values,
// and the messages of failed reads and writes.
#include <gtest/gtest.h>

#include "storage/header_codec.h"
#include "storage/storage_messages.h"
#include "storage_test_support.h"

namespace fylo::storage {
namespace {

using testing::Bytes;
using testing::HeaderValues;
using testing::make_header;

// The record size is stored as five characters of text, so "  100" must come out as the number
// 100.
TEST(SourceHeaderParse, ReadsEveryField) {
  HeaderValues values;
  values.file_type = 1;
  values.record_size = "  100";
  values.fields = 2;
  values.unused_bytes = 345;
  values.margins = true;
  values.left = 9;
  values.right = 70;
  values.field_names = {"NAME", "ZIP"};
  const SourceHeader h = parse_source_header(make_header(values));
  EXPECT_TRUE(h.card_file);
  EXPECT_EQ(h.file_type, 1);
  EXPECT_EQ(h.record_size, 100);
  EXPECT_EQ(h.number_of_fields, 2);
  EXPECT_EQ(h.unused_bytes, 345);
  EXPECT_EQ(h.left_margin, 9);
  EXPECT_EQ(h.right_margin, 70);
  ASSERT_TRUE(h.has_field_names);
  EXPECT_STREQ(h.field_names[1].data(), "NAME");
  EXPECT_STREQ(h.field_names[2].data(), "ZIP");
  // Field names are numbered from 1, so the first stored name goes to entry 1 and entry 0 stays
  // empty.
  EXPECT_EQ(h.field_names[0][0], 0);
}

// Each row changes only the values it names in a default header and gives the whole parsed result.
// Without the M mark the margins are 0 and 76, whatever is stored. With it, a left margin of 71
// becomes 70 and a right margin of 78 or 8 becomes 77, while 9 is kept. The record size is held
// between 1 and 4800.
TEST(SourceHeaderParse, ClampsWhatNoHeaderShouldHold) {
  struct Case {
    const char* what;
    HeaderValues values;
    int fields, left, right, record_size;
    std::int32_t unused;
    // A row that leaves this out expects false, so these rows also check that clamped margins,
    // field counts and unused bytes do not mark a header damaged; here only a bad record size
    // does.
    bool damaged = false;  // never written by
  };
  auto with = [](auto change) {
    HeaderValues s;
    change(s);
    return s;
  };
  const Case cases[] = {
      {"sixteen fields mean none", with([](HeaderValues& s) { s.fields = 16; }), 0, 0, 76, 512, 0},
      {"no M: default margins", with([](HeaderValues& s) { s.left = 20; s.right = 50; }), 0, 0, 76, 512, 0},
      {"margins too wide", with([](HeaderValues& s) { s.margins = true; s.left = 71; s.right = 78; }), 0, 70, 77, 512, 0},
      {"right margin too small", with([](HeaderValues& s) { s.margins = true; s.left = 3; s.right = 8; }), 0, 3, 77, 512, 0},
      {"the form's right margin 10", with([](HeaderValues& s) { s.margins = true; s.left = 3; s.right = 9; }), 0, 3, 9, 512, 0},
      {"record size 0", with([](HeaderValues& s) { s.record_size = "    0"; }), 0, 0, 76, 1, 0, true},
      {"record size 99999", with([](HeaderValues& s) { s.record_size = "99999"; }), 0, 0, 76, 4800, 0, true},
      {"record size not a number", with([](HeaderValues& s) { s.record_size = "abcde"; }), 0, 0, 76, 1, 0, true},
      {"record size negative", with([](HeaderValues& s) { s.record_size = "  -40"; }), 0, 0, 76, 1, 0, true},
      {"record size left-aligned", with([](HeaderValues& s) { s.record_size = "64   "; }), 0, 0, 76, 64, 0},
      {"negative unused bytes", with([](HeaderValues& s) { s.file_type = 1; s.unused_bytes = -5; }), 0, 0, 76, 512, 0},
      {"unused bytes only for VLR", with([](HeaderValues& s) { s.unused_bytes = 77; }), 0, 0, 76, 512, 0},
  };
  for (const Case& c : cases) {
    const SourceHeader h = parse_source_header(make_header(c.values));
    EXPECT_EQ(h.number_of_fields, c.fields) << c.what;
    EXPECT_EQ(h.left_margin, c.left) << c.what;
    EXPECT_EQ(h.right_margin, c.right) << c.what;
    EXPECT_EQ(h.record_size, c.record_size) << c.what;
    EXPECT_EQ(h.unused_bytes, c.unused) << c.what;
    EXPECT_EQ(h.damaged, c.damaged) << c.what;
  }
}

// The text decides: V2.9 is accepted, but a lower-case v makes the file foreign, with type
// kUnknown, though the rest of the header is well formed.
TEST(SourceHeaderParse, TellsCardFilesFromForeignOnes) {
  HeaderValues older;
  older.text = "Fylo Source V2.9";
  EXPECT_TRUE(parse_source_header(make_header(older)).card_file);

  HeaderValues other;
  other.text = "Fylo Source v3.0";
  EXPECT_FALSE(parse_source_header(make_header(other)).card_file);
  EXPECT_EQ(parse_source_header(make_header(other)).file_type, file_type::kUnknown);
  EXPECT_EQ(parse_source_header(Bytes{}).file_type, file_type::kUnknown);
  EXPECT_EQ(parse_source_header(testing::bytes_of("Dear John,\r\n")).record_size, 1);

  // A header cut short after its text is still a card file, with defaults.
  const Bytes cut = testing::bytes_of("Fylo Source V3.0");
  const SourceHeader h = parse_source_header(cut);
  EXPECT_TRUE(h.card_file);
  EXPECT_EQ(h.file_type, 0);
  EXPECT_EQ(h.record_size, 1);
}

TEST(IndexHeaderParse, ClampsSignatureStringsAndCarriesForeignValues) {
  // Pairs of stored and expected strings per record. Both 0 and 17 become 1, so a value that is
  // too high does not go to the nearest bound, 16. A 0 let through would break the division 16 / D
  // that gives the records per block.
  for (const auto& [d, expected] : std::vector<std::pair<int, int>>{{0, 1}, {17, 1}, {1, 1}, {4, 4}, {16, 16}}) {
    const IndexHeader h = parse_index_header(testing::make_index_header(1, d, 608));
    EXPECT_TRUE(h.valid);
    EXPECT_EQ(h.strings_per_record, expected) << d;
  }
  Bytes foreign = testing::make_index_header(11, 1, 608);
  foreign[40] = 13;
  foreign[41] = 13;
  foreign[45] = 7;
  foreign[46] = 8;
  const IndexHeader h = parse_index_header(foreign);
  EXPECT_EQ(h.file_type, 11);
  EXPECT_EQ(h.delimiter, (std::array<int, 2>{13, 13}));
  EXPECT_EQ(h.reserved, (std::array<int, 2>{7, 8}));
  EXPECT_FALSE(parse_index_header(make_header(HeaderValues{})).valid);
}

// Slot 2 is filled by hand over two new, empty files, so the tests of writing do not rest on
// reading being right. A test that reads back must call reset_slot(2) first, or the values set
// here could pass for values read.
class HeaderFileTest : public testing::StorageTest {
 protected:
  void SetUp() override {
    FileSlot& s = files.slot(2);
    s.source = console::File::create(path("CARDS.FYL"));
    s.index = console::File::create(path("CARDS.MAP"));
    s.status = 'O';
    s.file_type = 1;
    s.record_size = 300;
    s.number_of_fields = 2;
    s.set_strings_per_record(2);
    s.left_margin = 9;
    s.right_margin = 72;
    s.unused_bytes = 12;
    s.reserved = {4, 5};
    // Copied without an ending zero: the name ends only because the entry holds zeros already, as
    // in a fresh slot.
    std::copy_n("NAME", 4, s.fields.names[1].begin());
    std::copy_n("ZIP", 3, s.fields.names[2].begin());
  }
};

TEST_F(HeaderFileTest, WritesBothHeadersByteByByte) {
  ASSERT_TRUE(files.write_header('B', 2).ok());
  const Bytes source = testing::read_file(path("CARDS.FYL"));
  ASSERT_EQ(source.size(), 256u);
  // Starting from zeros makes the comparison cover the gaps too: a byte not set below must be
  // written as 0.
  Bytes expected(256, 0);
  const std::string_view text = "Fylo Source V3.0";
  std::copy(text.begin(), text.end(), expected.begin());
  std::copy_n("Text", 4, expected.begin() + 20);
  expected[24] = 12;
  expected[28] = 2;
  expected[29] = 1;
  std::copy_n("  300", 5, expected.begin() + 30);
  expected[35] = 2;
  expected[45] = 4;
  expected[46] = 5;
  expected[50] = 'M';
  expected[51] = 9;
  expected[52] = 72;
  // Names lie 12 bytes apart, entry n at 60 + 12 * n: entry 1 at 72, entry 2 at 84, and the empty
  // entry 0 at 60.
  std::copy_n("NAME", 4, expected.begin() + 72);
  std::copy_n("ZIP", 3, expected.begin() + 84);
  EXPECT_EQ(source, expected);

  const Bytes index = testing::read_file(path("CARDS.MAP"));
  ASSERT_EQ(index.size(), 560u);
  // The index header repeats the source header's 256 bytes except for the text. The two spaces in
  // that text make it 16 characters long as well, so it covers the old one completely. Zeros then
  // fill the header up to a whole block.
  Bytes expected_index = expected;
  const std::string_view index_text = "Fylo Index  V3.0";
  std::copy(index_text.begin(), index_text.end(), expected_index.begin());
  expected_index.resize(560, 0);
  EXPECT_EQ(index, expected_index);
}

// 'M' writes the index header alone. The bytes from 60, where the names would start, are zero
// although the slot has names, and the source file stays empty.
TEST_F(HeaderFileTest, AnIndexHeaderWrittenAloneHasNoFieldNames) {
  ASSERT_TRUE(files.write_header('M', 2).ok());
  const Bytes index = testing::read_file(path("CARDS.MAP"));
  EXPECT_TRUE(std::all_of(index.begin() + 60, index.end(), [](std::uint8_t b) { return b == 0; }));
  EXPECT_EQ(testing::read_file(path("CARDS.FYL")).size(), 0u);
}

TEST_F(HeaderFileTest, WhatIsWrittenReadsBack) {
  ASSERT_TRUE(files.write_header('B', 2).ok());
  files.reset_slot(2);
  open_card_file(2, "CARDS.FYL", "CARDS.MAP");
  const FileSlot& s = files.slot(2);
  EXPECT_EQ(s.file_type, 1);
  EXPECT_EQ(s.record_size, 300);
  EXPECT_EQ(s.number_of_fields, 2);
  EXPECT_EQ(s.left_margin, 9);
  EXPECT_EQ(s.right_margin, 72);
  EXPECT_EQ(s.unused_bytes, 12);
  EXPECT_EQ(s.strings_per_record, 2);
  EXPECT_EQ(s.records_per_block, 8);
  EXPECT_EQ(s.block_size, 560);
  // With 16 / 2 = 8 records per block, eight 4-byte offsets end at 32, where the lengths start,
  // and eight 2-byte lengths end at 48. The 512 signature bytes after them make the block 560
  // bytes long.
  EXPECT_EQ(s.length_table, 32u);
  EXPECT_EQ(s.signature_area, 48u);
  EXPECT_EQ(s.index_status, 'S');
  EXPECT_STREQ(s.fields.names[2].data(), "ZIP");
}

TEST_F(HeaderFileTest, MarginsAndFieldsTheFormAcceptsReadBackAsTyped) {
  FileSlot& s = files.slot(2);
  // The header stores one less than the form shows, so 10 is written as 9, the lowest value the
  // parser keeps; 8 would come back as 77.
  s.right_margin = header::kLowestTypedRightMargin - 1;  // the form's 10
  s.number_of_fields = 26;  // raised by a definition file
  ASSERT_TRUE(files.write_header('B', 2).ok());
  EXPECT_EQ(testing::read_file(path("CARDS.FYL"))[35], 15) << "a header holds 15 at most";
  files.reset_slot(2);
  open_card_file(2, "CARDS.FYL", "CARDS.MAP");
  EXPECT_EQ(files.slot(2).right_margin, 9);
  EXPECT_EQ(files.slot(2).number_of_fields, 15);
}

// A fixed-length file's index holds no offsets or lengths, so the signatures start at byte 0 and
// fill the block.
TEST_F(HeaderFileTest, AFixedLengthFileHasPlainBlocks) {
  FileSlot& s = files.slot(2);
  s.file_type = 0;
  ASSERT_TRUE(files.write_header('B', 2).ok());
  files.reset_slot(2);
  open_card_file(2, "CARDS.FYL", "CARDS.MAP");
  EXPECT_EQ(files.slot(2).block_size, 512);
  EXPECT_EQ(files.slot(2).signature_area, 0u);
}

TEST_F(HeaderFileTest, AWrongIndexHeaderLeavesTheFileUnindexed) {
  ASSERT_TRUE(files.write_header('S', 2).ok());
  testing::write_file(path("CARDS.MAP"), testing::bytes_of("garbage"));
  files.reset_slot(2);
  open_card_file(2, "CARDS.FYL");
  FileSlot& s = files.slot(2);
  s.index = console::File::open(path("CARDS.MAP"));
  const ReadResult read = files.read_header(2, 'I');
  EXPECT_EQ(read.status.kind(), Failure::kDamaged);
  EXPECT_EQ(read.status.message(), message::kIndexHeaderIncorrect);
  EXPECT_EQ(s.index_status, 'N');
  EXPECT_EQ(testing::read_file(path("CARDS.MAP")), testing::bytes_of("garbage")) << "the index is not changed";
}

TEST_F(HeaderFileTest, FailedHeaderWritesAreReported) {
  FileSlot& s = files.slot(2);
  // On Linux each write to /dev/full fails for lack of space. With both headers asked for, the
  // failed source write is the one reported.
  s.source = console::File::open("/dev/full");
  EXPECT_EQ(files.write_header('B', 2).message(), message::kSourceHeaderNotStored);

  s.index = console::File::open("/dev/full");
  // 'M' does not write the source, whose handle is still on /dev/full, so this failure is the
  // index's own.
  EXPECT_EQ(files.write_header('M', 2).message(), message::kIndexHeaderNotStored);
}

TEST_F(HeaderFileTest, AnUnreadableSourceHeaderIsReported) {
  files.slot(2).source.close();
  const ReadResult read = files.read_header(2, 'S');
  EXPECT_EQ(read.status.kind(), Failure::kRead);
  EXPECT_EQ(read.status.message(), message::kSourceHeaderUnreadable);
}

TEST_F(HeaderFileTest, ShortAndForeignFilesOpenWithoutAFailure) {
  // The third content is given with its length, 24, because its inner zeros would otherwise end
  // the string after 16 characters. It stops before byte 30, where the record size starts, so it
  // opens as a damaged card file, while foreign files open without a notice.
  struct {
    const char* what;
    Bytes content;
    int type;
    std::string_view notice;
  } cases[] = {
      {"empty", {}, file_type::kUnknown, ""},
      {"text", testing::bytes_of("Dear John,\r\nhow are you?\r\n"), file_type::kUnknown, ""},
      // No record size: it is read, but never written by a size it lacks.
      {"short card header", testing::bytes_of(std::string_view("Fylo Source V3.0\0\0\0\0Text", 24)), file_type::kFixed,
       message::kSourceHeaderDamaged},
  };
  for (const auto& c : cases) {
    testing::write_file(path("X.FYL"), c.content);
    files.reset_slot(3);
    open_card_file(3, "X.FYL");
    EXPECT_EQ(files.slot(3).file_type, c.type) << c.what;
    // Each of these files is shorter than the 256-byte header, so its size less the header is
    // below 0; the count must not be.
    EXPECT_GE(files.record_count(3), 0) << c.what;
    EXPECT_EQ(notice.message(), c.notice) << c.what;
  }
}

}  // namespace
}  // namespace fylo::storage
