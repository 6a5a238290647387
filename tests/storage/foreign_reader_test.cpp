// Foreign text files: every conversion row of the reader, the delimiters,
// and bare LF line ends read exactly as CR LF.
#include <gtest/gtest.h>

#include "storage/byte_sources.h"
#include "storage/foreign_reader.h"
#include "storage_test_support.h"

namespace fylo::storage {
namespace {

using testing::Bytes;
using namespace std::literals;

using testing::kAscii;
using testing::kWp;
using testing::kWs;

// All records of the bytes, the last one being the one that met the end.
std::vector<Bytes> records_of(std::string_view input, ForeignFormat format) {
  const Bytes bytes = testing::bytes_of(input);
  MemoryBytes source(bytes);
  // One state serves all the calls on an input, as a line end can fall across the edge of two
  // records.
  LineFeedState line_feed;
  std::vector<Bytes> records;
  std::array<std::uint8_t, kRecordBufferSize> out{};
  for (int guard = 0; guard < 10000; ++guard) {
    const ForeignText t = read_foreign_text(source, format, line_feed, out);
    EXPECT_EQ(out[t.stored], 0);
    // The last record is kept even when it is empty, which is why an input that ends with its
    // delimiter has "" at the end of its list: the WordPerfect "a\nb\n" gives "a", "b" and "".
    records.emplace_back(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(t.stored));
    if (t.end_of_file) break;
  }
  return records;
}

std::vector<Bytes> expect(std::initializer_list<std::string_view> texts) {
  std::vector<Bytes> r;
  for (std::string_view t : texts) r.push_back(testing::bytes_of(t));
  return r;
}

struct Case {
  const char* what;
  int type;
  // The two work as a pair: 13 and 13 end a record at two line ends, 13 and 0 at one, '#' and 13
  // at the character with one line end after it; 12 is the form feed, which ends records in the
  // ASCII row only.
  int d1, d2;
  std::string_view input;
  std::vector<Bytes> records;
};

TEST(ForeignReader, ConvertsEveryRow) {
  // Literals are split after an escape, as in "\x12" "b", because a letter from a to f would
  // otherwise be read as one more hex digit. In the row with two line ends after '#', the
  // delimiter takes just the first, so the second opens the next record as a 13: "a", then "\rb",
  // then a lone 13 at the end.
  const Case cases[] = {
      // Delimiters.
      {"CR CR: two line ends end a record", kAscii, 13, 13, "one\r\ntwo\r\n\r\nthree"sv, expect({"one\rtwo", "three"})},
      {"CR: every line is a record, blank lines skipped", kAscii, 13, 0, "a\r\n\r\n\r\nb\r\n"sv, expect({"a", "b", ""})},
      {"special character and its line end", kAscii, '#', 13, "a#\r\nb#"sv, expect({"a", "b"})},
      {"special character, as this system writes it", kAscii, '#', 13, "a#\r\n\r\nb#\r\n\r\n"sv,
       expect({"a", "\rb", "\r"})},
      {"form feed ends records in ASCII", kAscii, 12, 0, "p1\fp2"sv, expect({"p1", "p2"})},
      {"form feed is dropped in WordStar", kWs, 12, 0, "p1\fp2"sv, expect({"p1p2"})},
      {"form feed is dropped in WordPerfect", kWp, 12, 0, "p1\fp2"sv, expect({"p1p2"})},
      {"WordPerfect special character drops one byte", kWp, '#', 13, "a#\nb"sv, expect({"a", "b"})},
      {"WordPerfect hard return ends a CR record", kWp, 13, 0, "a\nb\n"sv, expect({"a", "b", ""})},
      {"WordPerfect two hard returns end a CR CR record", kWp, 13, 13, "a\nb\n\nc"sv, expect({"a\rb", "c"})},
      // ASCII rows.
      {"ASCII: CR is kept, the byte after it dropped", kAscii, '#', 13, "x\r\ny#"sv, expect({"x\ry"})},
      {"ASCII drops controls, 18, ^B, ^S and bytes above 127", kAscii, '#', 13,
       "a\x12" "b\x02" "c\x13" "d\x01" "e\x8D" "f\xE9" "g\x80" "h"sv, expect({"abcdefgh"})},
      // WordStar rows.
      {"WordStar ^B and ^S toggle bold and underline", kWs, '#', 13, "\x02" "b\x02" "\x13" "u\x13"sv,
       expect({"\x95" "b\xA2" "\x97" "u\xA3"})},
      {"WordStar soft return 0x8D 0x8A is one soft line end", kWs, '#', 13, "ab\x8D\x8A" "cd"sv, expect({"ab\ncd"})},
      {"WordStar letters with bit 7 lose it", kWs, '#', 13, "hell\xEF world"sv, expect({"hello world"})},
      {"WordStar ^B with bit 7 still toggles", kWs, '#', 13, "\x82" "x\x82" "\x93" "y\x93"sv,
       expect({"\x95" "x\xA2" "\x97" "y\xA3"})},
      {"WordStar 0x80 is no end of text", kWs, '#', 13, "a\x80" "b"sv, expect({"ab"})},
      {"WordStar drops 18 and other controls", kWs, '#', 13, "a\x12" "b\x01" "c"sv, expect({"abc"})},
      // WordPerfect rows.
      {"WordPerfect soft return is a blank and a soft line end", kWp, '#', 13, "ab\rcd"sv, expect({"ab \ncd"})},
      {"WordPerfect hard return is a hard line end", kWp, '#', 13, "ab\ncd"sv, expect({"ab\rcd"})},
      {"WordPerfect keeps 18", kWp, '#', 13, "a\x12" "b"sv, expect({"a\x12" "b"})},
      {"WordPerfect attribute codes", kWp, '#', 13, "\x9D" "b\x9C" "\x94" "u\x95"sv,
       expect({"\x95" "b\xA2" "\x97" "u\xA3"})},
      {"WordPerfect 0xC0 and five bytes vanish", kWp, '#', 13, "a\xC0" "12345b"sv, expect({"ab"})},
      {"WordPerfect 0xDC and five bytes vanish", kWp, '#', 13, "a\xDC" "12345b"sv, expect({"ab"})},
      {"WordPerfect 0xCC and three bytes vanish", kWp, '#', 13, "a\xCC" "123b"sv, expect({"ab"})},
      {"WordPerfect 0xD0 and eight bytes vanish", kWp, '#', 13, "a\xD0" "12345678b"sv, expect({"ab"})},
      {"WordPerfect drops other high bytes, ^B and ^S", kWp, '#', 13, "a\xE9" "b\x02" "c\x13" "d\x8D" "e"sv,
       expect({"abcde"})},
      {"WordPerfect code cut off by the end of the file", kWp, '#', 13, "a\xD0" "12"sv, expect({"a"})},
  };
  for (const Case& c : cases)
    EXPECT_EQ(records_of(c.input, {c.type, c.d1, c.d2}), c.records) << c.what;
}

TEST(ForeignReader, ARecordHoldsAtMost4800Bytes) {
  const std::string text(5000, 'x');
  const auto records = records_of(text, {kAscii, 13, 13});
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0].size(), 4800u);
  EXPECT_EQ(records[1].size(), 200u);
  // WordPerfect soft returns store two bytes for one read.
  const auto wp = records_of(std::string(4799, 'y') + "\r" + "z", {kWp, '#', 13});
  // 4799 letters leave room for one more read, and the soft return stores a blank and a line feed
  // for it, so the record comes to 4801 and the z is left for the next. The output buffer needs
  // room for that and the zero after it.
  EXPECT_EQ(wp[0].size(), 4801u);
}

// The same text with LF for CR LF, as Linux writes it.
std::string with_bare_line_feeds(std::string_view crlf) {
  std::string out;
  for (std::size_t i = 0; i < crlf.size(); ++i) {
    // Only a CR with an LF behind it is dropped; a lone CR stays. The length is tested first, so
    // that a CR at the very end does not lead to a read past the view.
    if (crlf[i] == '\r' && i + 1 < crlf.size() && crlf[i + 1] == '\n') continue;
    out += crlf[i];
  }
  return out;
}

TEST(ForeignReader, BareLineFeedsGiveTheRecordsOfTheCrLfTwin) {
  const std::string_view texts[] = {
      "one\r\ntwo\r\n\r\nthree\r\n"sv,
      "a\r\n\r\n\r\nb\r\nc"sv,
      "\r\n\r\nfirst line\r\nsecond line\r\n\r\n\r\n\r\nnext\r\n"sv,
      "a#\r\n\r\nb#\r\n\r\nc#\r\n"sv,
      "page one\r\n\fpage two\r\n\f"sv,
  };
  // WordPerfect is left out, as LF is its hard return and CR its soft one: taking the CR away
  // would change the text and not only its line ends.
  const ForeignFormat formats[] = {
      {kAscii, 13, 13}, {kAscii, 13, 0}, {kAscii, '#', 13}, {kAscii, 12, 0},
      {kWs, 13, 13},    {kWs, 13, 0},    {kWs, '#', 13},
  };
  for (std::string_view crlf : texts)
    for (const ForeignFormat& f : formats) {
      const std::string lf = with_bare_line_feeds(crlf);
      EXPECT_EQ(records_of(lf, f), records_of(crlf, f))
          << "type " << f.file_type << " delimiter " << f.first_delimiter << ":" << f.second_delimiter << " in "
          << ::testing::PrintToString(std::string(crlf));
    }
}

class ForeignFileTest : public testing::StorageTest {};

TEST_F(ForeignFileTest, ReadsRecordAfterRecordFromTheFile) {
  // By offset: the first record fills 0 to 22, its two line feeds are at 23 and 24, the second
  // record starts at 25, and the text ends after 37 bytes.
  testing::write_file(path("LETTERS.TXT"), testing::bytes_of("Dear John,\nhow are you?\n\nYours,\nMary\n"));
  open_foreign_file(1, "LETTERS.TXT", kAscii, 13, 13);
  EXPECT_EQ(files.slot(1).file_type, kAscii);
  EXPECT_EQ(files.record_count(1), 37) << "without index a foreign file counts its bytes";
  ReadResult read = files.read_record(1, 0);
  EXPECT_EQ(record_text(), "Dear John,\rhow are you?");
  EXPECT_EQ(read.position, 0);
  EXPECT_FALSE(read.end_of_file);
  // A record number of -1 reads on from where the last read stopped, while 0 or more is a byte
  // offset in a foreign file without index.
  read = files.read_record(1, -1);
  EXPECT_EQ(record_text(), "Yours,\rMary\r");
  EXPECT_EQ(read.position, 25) << "just after the LF that ended the last record";
  EXPECT_TRUE(read.end_of_file);
  // Starting again in the middle of the text: the LF at 23 follows an LF,
  // so it is a line end of its own.
  (void)files.read_record(1, 23);
  EXPECT_EQ(record_text(), "Yours,\rMary\r");
}

TEST_F(ForeignFileTest, ReadingOnIsUndisturbedByOtherFiles) {
  std::string text;
  for (int i = 0; i < 20000; ++i) text += "record " + std::to_string(i) + "\n";
  testing::write_file(path("A.TXT"), testing::bytes_of(text));
  testing::write_file(path("B.TXT"), testing::bytes_of("other\r\nfile\r\n"));
  open_foreign_file(1, "A.TXT", kAscii, 13, 0);
  open_foreign_file(2, "B.TXT", kAscii, 13, 0);
  ReadResult read = files.read_record(1, 0);
  for (int i = 0; i < 20000; ++i) {
    // Both slots read into the same record buffer, so the text is checked before file 2 is read
    // over it.
    ASSERT_EQ(record_text(), "record " + std::to_string(i));
    (void)files.read_record(2, i % 2 == 0 ? 0 : -1);
    // This reads record i + 1, so the last round reads past record 19999; that record stopped at
    // its own line end, and only this extra read meets the end of the file.
    read = files.read_record(1, -1);
  }
  EXPECT_TRUE(read.end_of_file);
}

TEST_F(ForeignFileTest, AnIndexGivesTheOffsetOfARecord) {
  testing::write_file(path("IDX.TXT"), testing::bytes_of("zero\r\none\r\ntwo\r\n"));
  Bytes index = testing::make_index_header(kAscii, 1, 608);
  index[40] = 13;
  // Entry n, counted from 0, holds the offset of record n: 1 gives 6, where "one" starts, and 2
  // gives 11, where "two" starts. Each takes 5 bytes with its CR LF.
  testing::write_file(path("IDX.MAP"),
                      testing::concat({index, testing::make_place_block(16, {{0, 0}, {6, 5}, {11, 5}})}));
  // Opened with type 20 and no delimiters, so that the type and the 13 found below must have come
  // from the index header, where byte 40 was set to 13.
  open_foreign_file(1, "IDX.TXT", 20, 0, 0);
  FileSlot& s = files.slot(1);
  s.index = console::File::open(path("IDX.MAP"));
  ASSERT_TRUE(files.read_header(1, 'I').ok());
  EXPECT_EQ(s.file_type, kAscii) << "the index header tells the type";
  EXPECT_EQ(s.delimiter[0], 13);
  (void)files.recount_records(1);
  EXPECT_EQ(s.record_count, 2);
  (void)files.read_record(1, 2);
  EXPECT_EQ(record_text(), "two");
  (void)files.read_record(1, 1);
  EXPECT_EQ(record_text(), "one");
  (void)files.read_record(1, 5);
  EXPECT_EQ(record_text(), "") << "a position without a record reads as empty";
}

}  // namespace
}  // namespace fylo::storage
