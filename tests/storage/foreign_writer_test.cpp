// Records appended to foreign text files: every conversion row, the
// delimiter after the record, and the line ends the file already uses.
#include <gtest/gtest.h>

#include "storage/foreign_writer.h"
#include "storage/storage_messages.h"
#include "storage_test_support.h"

namespace fylo::storage {
namespace {

using testing::Bytes;
using namespace std::literals;

using testing::kAscii;
using testing::kWp;
using testing::kWs;

Bytes encoded(std::string_view text, ForeignFormat format, LineEnds ends = LineEnds::kCrLf) {
  Bytes record = testing::bytes_of(text);
  record.push_back(0);
  std::array<std::uint8_t, kForeignRecordOutputSize> out{};
  const std::size_t n = encode_foreign_record(record, format, ends, out);
  return Bytes(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(n));
}

TEST(ForeignWriter, ConvertsEveryRow) {
  // In a record 13 is a hard line end and 10 a soft one. A 10 and 18 just before a 13 are dropped,
  // or the one break would become two: "a\n\x12\rb" gives two lines with no blank one between
  // them. WordPerfect swaps the codes, hard as LF and soft as CR. Two line ends follow a special
  // character; the reader takes the first with the delimiter and gives the second back as a 13.
  struct {
    const char* what;
    std::string_view text;
    ForeignFormat format;
    std::string_view expected;
  } cases[] = {
      {"ASCII line ends", "a\rb\nc", {kAscii, 13, 0}, "a\r\nb\r\nc\r\n"sv},
      {"WordStar line ends", "a\rb\nc", {kWs, 13, 0}, "a\r\nb\x8D\nc\r\n"sv},
      {"WordPerfect line ends swap", "a\rb\nc", {kWp, 13, 0}, "a\nb\rc\n"sv},
      {"10 18 13: only the 13 is written", "a\n\x12\rb", {kAscii, 13, 0}, "a\r\nb\r\n"sv},
      {"10 18 13 in WordPerfect", "a\n\x12\rb", {kWp, 13, 0}, "a\nb\n"sv},
      {"a lone separator and controls are left out", "a\x12" "b\x01" "c", {kAscii, 13, 0}, "abc\r\n"sv},
      {"the margin prefix is skipped", "\x05\x09\x46text", {kAscii, 13, 0}, "text\r\n"sv},
      {"128 is written, 129-255 are not", "a\x80" "b\xE9" "c", {kAscii, 13, 0}, "a\x80" "bc\r\n"sv},
      {"ASCII leaves attribute codes out", "\x95" "b\xA2" "\x97" "u\xA3", {kAscii, 13, 0}, "bu\r\n"sv},
      {"WordStar attribute codes", "\x95" "b\xA2" "\x97" "u\xA3", {kWs, 13, 0}, "\x02" "b\x02" "\x13" "u\x13" "\r\n"sv},
      {"WordPerfect attribute codes", "\x95" "b\xA2" "\x97" "u\xA3", {kWp, 13, 0}, "\x9D" "b\x9C" "\x94" "u\x95" "\n"sv},
      {"WordPerfect leaves other high bytes out", "a\xC0" "b", {kWp, 13, 0}, "ab\n"sv},
      {"CR CR: two line ends", "x", {kAscii, 13, 13}, "x\r\n\r\n"sv},
      {"special character", "x", {kAscii, '#', 13}, "x#\r\n\r\n"sv},
      {"special character in WordPerfect", "x", {kWp, '#', 13}, "x#\n\n"sv},
      {"form feed", "x", {kAscii, 12, 0}, "x\r\n\f"sv},
  };
  for (const auto& c : cases) EXPECT_EQ(encoded(c.text, c.format), testing::bytes_of(c.expected)) << c.what;
}

TEST(ForeignWriter, BareLineFeedFilesGetBareLineFeeds) {
  EXPECT_EQ(encoded("a\rb\nc", {kAscii, 13, 13}, LineEnds::kLf), testing::bytes_of("a\nb\nc\n\n"));
  // Only hard line ends lose their CR here; the WordStar soft return keeps its 0x8D before the LF,
  // or reading would take it for a hard one.
  EXPECT_EQ(encoded("a\rb\nc", {kWs, '#', 13}, LineEnds::kLf), testing::bytes_of("a\nb\x8D\nc#\n\n"));
}

class AppendTest : public testing::StorageTest {};

TEST_F(AppendTest, UsesTheLineEndsTheFileHas) {
  // "old" has no line end to go by and gets CR LF, like an empty file; "old\n" shows a bare LF and
  // needs just one more to complete its delimiter of two before the new record.
  struct {
    const char* what;
    std::string_view existing;
    std::string_view expected;
  } cases[] = {
      {"CR LF file", "old\r\n\r\n", "old\r\n\r\nnew\r\nline\r\n\r\n"},
      {"bare LF file", "old\n\n", "old\n\nnew\nline\n\n"},
      {"empty file", "", "new\r\nline\r\n\r\n"},
      // The last record is ended before the new one, never run on into it.
      {"no delimiter after the last record", "old", "old\r\n\r\nnew\r\nline\r\n\r\n"},
      {"half a delimiter after it", "old\n", "old\n\nnew\nline\n\n"},
  };
  for (const auto& c : cases) {
    testing::write_file(path("OUT.TXT"), testing::bytes_of(c.existing));
    files.reset_slot(4);
    open_foreign_file(4, "OUT.TXT", kAscii, 13, 13);
    set_record("new\rline");
    // The record number does not count here: 99 is far past the end, and the record is simply
    // appended.
    EXPECT_TRUE(files.write_record(4, 99).ok()) << c.what;
    EXPECT_EQ(testing::read_file(path("OUT.TXT")), testing::bytes_of(c.expected)) << c.what;
  }
}

// The records of the file in order, as a search reads them.
std::vector<std::string> read_all(CardFiles& files, int f) {
  std::vector<std::string> records;
  bool end = false;
  // The first read starts at offset 0, the later ones read on with -1. The limit of 20 ends the
  // loop if the end is never reported.
  for (std::int64_t at = 0; !end && records.size() < 20; at = -1) {
    const ReadResult read = files.read_record(f, static_cast<std::int32_t>(at));
    end = read.end_of_file;
    const std::string text = testing::text_of(files.record_buffer());
    // A read that meets the end with no text is no record, but text cut off by the end is one, so
    // a last record without delimiter still counts.
    if (!(end && text.empty())) records.push_back(text);
  }
  return records;
}

TEST_F(AppendTest, AppendedRecordsStandAloneWhateverTheFileEndedWith) {
  // Without the missing line end, "plain" would run on from "para two\n" and come back as "para
  // two\rplain". A text ending in 13 brings a line end of its own, which must not come back as
  // part of the record or as an empty one.
  struct {
    const char* what;
    ForeignFormat format;
    std::string_view existing;
    std::vector<std::string> appended, expected;
  } cases[] = {
      {"a last record with half its delimiter", {kAscii, 13, 13}, "para one\n\npara two\n", {"plain"},
       {"para one", "para two", "plain"}},
      {"a last record with no delimiter", {kAscii, 13, 13}, "old", {"new"}, {"old", "new"}},
      {"one line end to a record", {kAscii, 13, 0}, "a\r\nb", {"c"}, {"a", "b", "c"}},
      {"a WordPerfect file", {kWp, 13, 13}, "first\n\nsecond", {"third"}, {"first", "second", "third"}},
      {"texts that end in a line end", {kAscii, 13, 13}, "", {"first\r", "second\r"}, {"first", "second"}},
      {"WordPerfect texts that end in a line end", {kWp, 13, 13}, "", {"first\r", "second\r"}, {"first", "second"}},
  };
  for (const auto& c : cases) {
    testing::write_file(path("T.TXT"), testing::bytes_of(c.existing));
    files.reset_slot(1);
    open_foreign_file(1, "T.TXT", c.format.file_type, c.format.first_delimiter, c.format.second_delimiter);
    for (const std::string& text : c.appended) {
      set_record(text);
      ASSERT_TRUE(files.write_record(1, 99).ok()) << c.what;
    }
    EXPECT_EQ(read_all(files, 1), c.expected) << c.what;
  }
}

TEST_F(AppendTest, AnAppendOnAFullDiskLeavesTheFileAsItWas) {
  const Bytes before = testing::bytes_of("one\r\n\r\ntwo");
  testing::write_file(path("T.TXT"), before);
  open_foreign_file(1, "T.TXT", kAscii, 13, 13);
  auto faults = std::make_shared<console::FileFaults>();
  // Five bytes would take the missing CR LF CR LF after "two" and a single x, so a part of the
  // append could fit; none of it may stay in the file.
  faults->space_left = 5;
  files.slot(1).source.inject(faults);
  set_record(std::string(435, 'x'));
  EXPECT_EQ(files.write_record(1, 3).kind(), Failure::kNoSpace);
  EXPECT_EQ(testing::read_file(path("T.TXT")), before);
}

TEST_F(AppendTest, AWordStarSoftReturnDoesNotMakeTheFileBareLineFeed) {
  // The first record's soft return (0x8D LF) comes before any hard line end.
  testing::write_file(path("WS.DOC"), Bytes{});
  open_foreign_file(4, "WS.DOC", kWs, 13, 13);
  // The first append meets an empty file and uses CR LF. The second finds "one", 0x8D, LF first:
  // that LF has no CR before it, but it is a soft return and says nothing about the file's hard
  // line ends.
  for (int i = 0; i < 2; ++i) {
    set_record("one\ntwo");
    ASSERT_TRUE(files.write_record(4, 99).ok());
  }
  EXPECT_EQ(testing::read_file(path("WS.DOC")), testing::bytes_of("one\x8D\ntwo\r\n\r\none\x8D\ntwo\r\n\r\n"));
}

TEST_F(AppendTest, AnAppendedRecordReadsBackAsItWas) {
  // (The other delimiters leave a 13 at one end of the record read back, as
  // the reader's table shows.)
  const ForeignFormat formats[] = {{kAscii, 13, 13}, {kWs, 13, 13}, {kWp, 13, 13}};
  for (const ForeignFormat& f : formats) {
    // After "first\n\n" the ASCII and WordStar records are written with bare LF, in the empty file
    // with CR LF, so both ways are read back.
    for (std::string_view existing : {""sv, "first\n\n"sv}) {
      testing::write_file(path("RT.TXT"), testing::bytes_of(existing));
      files.reset_slot(1);
      open_foreign_file(1, "RT.TXT", f.file_type, f.first_delimiter, f.second_delimiter);
      set_record("a \x95" "bold\xA2 line\rand another");
      ASSERT_TRUE(files.write_record(1, 1).ok());
      set_record("second");
      ASSERT_TRUE(files.write_record(1, 2).ok());
      (void)files.read_record(1, 0);
      if (!existing.empty()) (void)files.read_record(1, -1);
      // ASCII output has no codes for bold, so 0x95 and 0xA2 are left out on writing; the other
      // two types write their own codes, which are read back as these.
      const std::string expected = f.file_type == kAscii ? "a bold line\rand another" : "a \x95" "bold\xA2 line\rand another";
      EXPECT_EQ(record_text(), expected) << f.file_type << " " << f.first_delimiter;
      (void)files.read_record(1, -1);
      EXPECT_EQ(record_text(), "second") << f.file_type << " " << f.first_delimiter;
    }
  }
}

}  // namespace
}  // namespace fylo::storage
