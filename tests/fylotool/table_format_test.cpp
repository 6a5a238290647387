// Tables written and read back in each format, and the faults of bad input
// named with their lines.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "fylotool/table_reader.h"
#include "fylotool/table_writer.h"

namespace fylo::tool {
namespace {

const std::vector<std::string> kNames = {"Name", "Notes"};
// The values hold what the formats must quote, escape or continue: a comma, quotes, line breaks,
// an empty line, leading blanks, a tab, a backslash and an empty value.
const std::vector<std::vector<std::string>> kRows = {
    {"Ann", "plain"},
    {"Bo, Jr.", "say \"hi\"\nsecond line"},
    {"", "  leading blanks\n\nafter an empty line"},
    {"tab\there", "back\\slash"},
};

// Runs a writer in its required order, begin, the records numbered from 1, then end, and returns
// what it wrote.
std::string written(Format format) {
  char* data = nullptr;
  std::size_t size = 0;
  std::FILE* memory = open_memstream(&data, &size);
  {
    // The inner block destroys the writer and then the sink while the stream is still open, so
    // neither can touch it after fclose.
    OutputSink sink(memory);
    auto writer = make_table_writer(format, sink);
    writer->begin(kNames, "");
    for (std::size_t i = 0; i < kRows.size(); ++i) writer->record(static_cast<std::int32_t>(i + 1), kRows[i]);
    writer->end();
  }
  // open_memstream sets data and size reliably only on a flush or close, so they are read after
  // this. The buffer then belongs to the caller, who frees it once it is copied.
  std::fclose(memory);
  std::string text(data, size);
  std::free(data);
  return text;
}

// Reading stops at the end of input and at a fault alike, so callers must ask failed() to tell
// them apart.
std::vector<std::vector<std::string>> read_all(TableReader& reader) {
  std::vector<std::vector<std::string>> rows;
  for (Row row; reader.next(row);) {
    // A rec record may leave fields out; padding gives the row a value for each name the reader
    // knows.
    row.values.resize(reader.names().size());
    rows.push_back(row.values);
  }
  return rows;
}

// The third row's empty Name is not written in rec at all, and must still come back as an empty
// first value.
TEST(TableFormat, CsvTsvAndRecReadBackWhatTheyWrite) {
  for (Format format : {Format::kCsv, Format::kTsv, Format::kRec}) {
    const std::string text = written(format);
    auto reader = make_table_reader(format, text);
    EXPECT_EQ(read_all(*reader), kRows) << text;
    EXPECT_FALSE(reader->failed()) << reader->error();
    EXPECT_EQ(reader->names(), kNames);
  }
}

TEST(TableFormat, WrittenFormsAreThoseThePeersRead) {
  // Rows end with CR LF, but a line break inside quotes stays a bare line feed. Quotes are
  // doubled, while a tab or a backslash needs no quoting.
  EXPECT_EQ(written(Format::kCsv),
            "Name,Notes\r\nAnn,plain\r\n\"Bo, Jr.\",\"say \"\"hi\"\"\nsecond line\"\r\n"
            ",\"  leading blanks\n\nafter an empty line\"\r\ntab\there,back\\slash\r\n");
  // Further lines of a value begin with "+ ", and an empty one is a bare "+". After "Notes:" one
  // blank is the separator and the next two belong to the value.
  EXPECT_EQ(written(Format::kRec),
            "Name: Ann\nNotes: plain\n\nName: Bo, Jr.\nNotes: say \"hi\"\n+ second line\n\n"
            "Notes:   leading blanks\n+\n+ after an empty line\n\nName: tab\there\nNotes: back\\slash\n\n");
  EXPECT_TRUE(written(Format::kJson).starts_with("[\n{\"record\":1,\"fields\":{\"Name\":\"Ann\",\"Notes\":\"plain\"}},\n{"));
  EXPECT_TRUE(written(Format::kJson).ends_with("\"back\\\\slash\"}}\n]\n"));
  EXPECT_TRUE(written(Format::kText).starts_with("Ann\nplain\n\nBo, Jr.\nsay"));
  // A blank in a field name becomes an underscore, and a name that starts with a digit comes out
  // starting with a letter.
  EXPECT_EQ(rec_field_name("Zip code"), "Zip_code");
  EXPECT_EQ(rec_field_name("2nd"), "F_nd");
}

TEST(TableFormat, BadInputIsNamedWithItsLine) {
  struct Case {
    Format format;
    std::string_view input;
    std::size_t line;
    std::string_view error;
  } cases[] = {
      {Format::kCsv, "", 1, "no header row"},
      {Format::kCsv, "a,b\r\n1,2\r\n\"open,3\r\n4,5\r\n", 3, "a quoted value is never closed"},
      {Format::kCsv, "a,b\n1,2\n1,2,3\n", 3, "3 values where the header has 2 names"},
      {Format::kCsv, "a,b\n1\n", 2, "1 value where the header has 2 names"},
      {Format::kCsv, "a,b\n\"x\"y,2\n", 2, "text after the closing quote of a value"},
      {Format::kCsv, "a,b\nx\"y,2\n", 2, "a quote inside a value that does not begin with one"},
      {Format::kTsv, "a\tb\n1\n", 2, "1 value where the header has 2 names"},
      {Format::kRec, "A: 1\nnonsense\n", 2, "not a field: a line of a record begins with a name and \":\""},
      {Format::kRec, "+ x\n", 1, "a \"+\" line with no field before it"},
      {Format::kRec, "A: 1\nA: 2\n", 2, "the field A is given twice in one record"},
  };
  for (const Case& c : cases) {
    auto reader = make_table_reader(c.format, c.input);
    // The rows are of no interest here; reading to the stop is what brings the fault out.
    read_all(*reader);
    EXPECT_TRUE(reader->failed()) << c.input;
    EXPECT_EQ(reader->error(), c.error) << c.input;
    EXPECT_EQ(reader->error_line(), c.line) << c.input;
  }
}

TEST(TableFormat, InputsFromOtherProgramsAreRead) {
  // A byte order mark, bare LF ends, blank lines and a line with CR LF.
  auto csv = make_table_reader(Format::kCsv, "\xEF\xBB\xBFName\n\nAnn\r\n\"B\r\nC\"\n");
  // The blank line gives no row, and the CR LF inside the quotes is kept as it stands.
  EXPECT_EQ(read_all(*csv), (std::vector<std::vector<std::string>>{{"Ann"}, {"B\r\nC"}}));
  // Descriptors, comments, a backslash joining lines, fields in any order.
  auto rec = make_table_reader(Format::kRec, "%rec: Card\n# note\n\nB: 1\nA: x\\\ny\n\n\nA: 2\n");
  // Names take the order in which they first appear, B then A, so the second record, which has
  // only A, gets an empty first value.
  EXPECT_EQ(read_all(*rec), (std::vector<std::vector<std::string>>{{"1", "xy"}, {"", "2"}}));
  EXPECT_EQ(rec->names(), (std::vector<std::string>{"B", "A"}));
  auto text = make_table_reader(Format::kText, "\n\none\ntwo\n\n\nthree\n");
  // Runs of blank lines, leading ones too, only separate paragraphs and give no empty rows.
  EXPECT_EQ(read_all(*text), (std::vector<std::vector<std::string>>{{"one\ntwo"}, {"three"}}));
}

}  // namespace
}  // namespace fylo::tool
