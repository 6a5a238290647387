// The print engine, byte for byte: what a printer receives for a record
// through the standard listing and through templates.
#include "print/print_engine.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "print/page_image.h"
#include "print_test_support.h"

namespace fylo::print {
namespace {

using namespace std::string_literals;
using testing::FakePrinter;
using testing::format_of;
using testing::record_text;

constexpr std::string_view kFile = "ADDRESS.FYL";

class PrintEngineTest : public ::testing::Test {
 protected:
  PrintEngineTest() { form.file_margins = editor::Margins{0, 76}; }

  // Prints the record text as record `number` through the format text.
  int print(std::string_view format_text, std::string_view text, std::int32_t number = 1) {
    return print_through(format_of(format_text, *work), text, number);
  }
  int print_through(const PrinterFormat& format, std::string_view text, std::int32_t number) {
    const std::vector<std::uint8_t> bytes = record_text(text);
    return engine.print_record_with_format(format, PrintedRecord{bytes, number, &form, kFile});
  }
  // A sheet without header and footer and without a left margin.
  void plain_sheet() {
    settings.sheet.top_margin = 0;
    settings.sheet.bottom_margin = 0;
    settings.sheet.left_margin = 0;
  }
  void with_fields(int n) {
    form.number_of_fields = n;
    for (int k = 1; k <= n; ++k) form.names[k] = {static_cast<std::uint8_t>('N'), static_cast<std::uint8_t>('0' + k)};
  }

  FakePrinter io;
  PrinterSettings settings;
  PrintEngine engine{settings, io};
  std::unique_ptr<editor::LineBuffer> work = std::make_unique<editor::LineBuffer>();
  editor::RecordForm form;
};

const std::string kStandardHeader = " \r\n ADDRESS.FYL\r\n \r\n \r\n\r\n\r\n";
const std::string kStandardFooter = " \r\n\r\n\r\n\r\n\r\n\r\n";

std::string listed(int number, std::string_view text) {
  std::string n = std::to_string(number);
  return " " + std::string(5 - n.size(), ' ') + n + "\r\n " + std::string(text) + " \r\n  \r\n";
}

TEST_F(PrintEngineTest, StandardListingPrintsHeaderRecordsAndFooterAcrossAPageBreak) {
  std::string expected = kStandardHeader;
  // Eighteen records of three lines fill lines 6 to 59; the nineteenth
  // meets the footer at line 60 and starts the next sheet after it.
  for (int r = 1; r <= 19; ++r) {
    ASSERT_EQ(print(kStandardListing, "Card " + std::to_string(r), r), kPrinted);
    if (r == 19) expected += kStandardFooter + kStandardHeader;
    expected += listed(r, "Card " + std::to_string(r));
  }
  EXPECT_EQ(io.bytes, expected);
  EXPECT_EQ(settings.page_line_counter, 9);
}

TEST_F(PrintEngineTest, StandardListingShowsFieldNamesAndTheRecordsOwnLines) {
  with_fields(2);
  plain_sheet();
  ASSERT_EQ(print(kStandardListing, "Ann\x12\rRoad", 7), kPrinted);
  EXPECT_EQ(io.bytes, "    7\r\nN1        Ann \r\nN2        Road \r\n \r\n");
}

TEST_F(PrintEngineTest, AFieldTwoLinesLongGoesOnUnderItsFirstLine) {
  with_fields(2);
  plain_sheet();
  settings.sheet.left_margin = 1;
  ASSERT_EQ(print("Name: @A\r", "John\nSmith\x12\rx"), kPrinted);
  EXPECT_EQ(io.bytes, " Name: John\r\n       Smith\r\n");
}

TEST_F(PrintEngineTest, RecordNumberWidthsAndFlags) {
  plain_sheet();
  const struct {
    std::string_view format;
    std::string_view printed;
  } cases[] = {
      {"@#05\r", "00042"},
      {"@#-5\r", "42   "},
      {"@#12\r", "42 2"},  // width 1, then the template's own 2 after the code
      {"@#\r", "42"},
      {"[@#5]\r", "[   ]2"},  // the template's ']' after the code overwrites the value
  };
  for (const auto& c : cases) {
    io.bytes.clear();
    ASSERT_EQ(print(c.format, "x", 42), kPrinted) << c.format;
    EXPECT_EQ(io.bytes, std::string(c.printed) + "\r\n") << c.format;
  }
}

TEST_F(PrintEngineTest, ComputedValues) {
  with_fields(4);
  plain_sheet();
  const struct {
    std::string_view format;
    std::string_view fields;
    std::string_view printed;
  } cases[] = {
      {"@\xe6" "AB\r", "3\x12\r" "0", "  3.000"},
      {"@\xe6" "AB\r", "0\x12\r" "0", " "},
      {"@\xe6" "AB\r", " 2\x12\r" "5 kg", "  3.500"},
      {"@\xeb" "AB\r", "10\x12\r" "4", "  2.500"},
      {"@\xeb" "AB\r", "10\x12\r" "0", " "},
      {"@\xe4" "ABCD\r", "1\x12\r" "2\x12\r" "3\x12\r" "4", "  0.625"},
      {"@\xe4" "ABCD\r", "1\x12\r" "2\x12\r" "3\x12\r" "0", "  0.500"},
      {"@\xe6" "AB\r", "Nancy\x12\r" "4", "  4.000"},  // a field without a number counts as 0
      {"@\xe6" "AZ\r", "1\x12\r" "4", "  1.000"},     // and so does a field the record lacks
  };
  for (const auto& c : cases) {
    io.bytes.clear();
    ASSERT_EQ(print(c.format, c.fields), kPrinted);
    EXPECT_EQ(io.bytes, std::string(c.printed) + "\r\n") << c.fields;
  }
}

TEST_F(PrintEngineTest, FieldNamesLettersPastTheFieldsAndOtherCodes) {
  with_fields(2);
  plain_sheet();
  ASSERT_EQ(print("@a=@A @b=@B @C @c @@ @* @?\r", "Ann\x12\rRoad"), kPrinted);
  // Template blanks leave what a value wrote; other characters overwrite it.
  EXPECT_EQ(io.bytes, "N1=AnnN2=RoaC  c  @  ADD?ESS.FYL\r\n");
}

TEST_F(PrintEngineTest, ValuesFollowingEachOtherRunOnAndPlacementsStackLines) {
  with_fields(3);
  plain_sheet();
  // @A@B runs on; the '+' line goes below a value that spilled; '-' takes
  // the next line; '=' the format line's own number.
  ASSERT_EQ(print("@A@B\r@C\r@-x\r@=\r@+\rlast@=\r", "Jo\x12\rSmith\x12\rone\ntwo"), kPrinted);
  EXPECT_EQ(io.bytes, "JoSmith\r\none\r\ntwo\r\n\r\n\r\nlast\r\n");
}

TEST_F(PrintEngineTest, HeaderWithTheFileName) {
  plain_sheet();
  settings.sheet.top_margin = 1;
  settings.sheet.left_margin = 1;
  ASSERT_EQ(print("@.Page of @*, printed\rbody\r", ""), kPrinted);
  EXPECT_EQ(io.bytes, " Page of ADDRESS.FYL, printed\r\n body\r\n");
}

TEST_F(PrintEngineTest, TwoHeaderLinesInATopMarginOfSixTakeFourMoreFormatLines) {
  settings.sheet.bottom_margin = 0;
  ASSERT_EQ(print("@.One\r@.Two\r@A\rx.y\r", "R"), kPrinted);
  // The header takes the body's lines too: "@A" prints as an empty line, "x.y" as "y".
  EXPECT_EQ(io.bytes, " One\r\n Two\r\n \r\n y\r\n\r\n\r\n R\r\n x.y\r\n");
}

TEST_F(PrintEngineTest, PauseWaitsForPaperBeforeEverySheetAndFormStartsOneForEveryRecord) {
  settings.sheet = SheetSettings{5, 1, 80, 1, 1, 'Y', 'Y'};
  ASSERT_EQ(print("@.H\rA\r@.F\r", "x"), kPrinted);
  ASSERT_EQ(print("@.H\rA\r@.F\r", "x"), kPrinted);
  // Each sheet: the header, the body line, blanks to the page's end (the
  // footer is not printed on a sheet that form ends).
  const std::string sheet = " H\r\n A\r\n  \r\n  \r\n  \r\n";
  EXPECT_EQ(io.bytes, sheet + sheet);
  EXPECT_EQ(io.paper_waits, (std::vector<std::size_t>{0, sheet.size()}));
}

TEST_F(PrintEngineTest, WithoutFormRecordsShareTheSheetAndTheFooterEndsIt) {
  settings.sheet = SheetSettings{4, 1, 80, 1, 1, 'N', 'N'};
  for (int i = 0; i < 2; ++i) ASSERT_EQ(print("@.H\rA\r@.F\r", "x"), kPrinted);
  EXPECT_EQ(io.bytes, " H\r\n A\r\n A\r\n F\r\n H\r\n");
}

TEST_F(PrintEngineTest, EscStopsAtOnceAndLeavesTheCounter) {
  plain_sheet();
  settings.page_line_counter = 3;
  io.escape_at_poll = 7;  // polls for "abc", the CR (with its LF), "def": the g is not sent
  EXPECT_EQ(print("abc\rdefg\r", ""), kPrintEscape);
  EXPECT_EQ(io.bytes, "abc\r\ndef");
  EXPECT_EQ(settings.page_line_counter, 4);
}

TEST_F(PrintEngineTest, BackslashEscapesAndAttributeCodesGoThroughThePrinterSequences) {
  plain_sheet();
  ASSERT_EQ(print("@A\r", "\\027E \\\\ \x95" "b\xa2 \x97u\xa3 end\\"), kPrinted);
  EXPECT_EQ(io.bytes, "\x1b" "E \\ \x1bGb\x1bH \x1b-\x01u\x1b-\x00 end\\\r\n"s);
}

TEST_F(PrintEngineTest, BoldIsOffWhileTheFooterPrints) {
  settings.sheet = SheetSettings{3, 1, 80, 0, 1, 'N', 'N'};
  ASSERT_EQ(print("@A\r@.F\r", "\x95" "a\rb"), kPrinted);
  EXPECT_EQ(io.bytes, " \x1bGa\r\n b\r\n\x1bH F\r\n\x1bG"s);
  EXPECT_EQ(engine.bold(), 'Y');
}

TEST_F(PrintEngineTest, LineEndsFollowTheLineFeedSetting) {
  plain_sheet();
  settings.line_feed = 'N';
  ASSERT_EQ(print("a\rb\r", ""), kPrinted);
  EXPECT_EQ(io.bytes, "a\rb\r");
}

TEST_F(PrintEngineTest, ASettingsLineChangesTheSheet) {
  ASSERT_EQ(print("@$72 3 80 0 0 N N\rx\r", ""), kPrinted);
  EXPECT_EQ(settings.sheet, (SheetSettings{72, 3, 80, 0, 0, 'N', 'N'}));
  EXPECT_EQ(io.bytes, "   x\r\n");
}

TEST_F(PrintEngineTest, AFailingPortStopsThePrinting) {
  plain_sheet();
  io.fail_after = 4;
  EXPECT_EQ(print("abc\rdef\r", ""), kPrintFailed);
  EXPECT_EQ(io.bytes, "abc\r");
  EXPECT_EQ(settings.page_line_counter, 0);
}

// Whatever the record and the format hold, nothing is written past the page
// image or a line.
TEST_F(PrintEngineTest, LongValuesAndCodesStayWithinThePage) {
  with_fields(1);
  plain_sheet();
  settings.sheet.page_length = 999;
  // 78 characters a line.
  const std::string long_field(4000, 'w');
  ASSERT_EQ(print("@A\r", long_field), kPrinted);
  std::string expected;
  for (int i = 0; i < 51; ++i) expected += std::string(78, 'w') + "\r\n";
  EXPECT_EQ(io.bytes, expected + std::string(4000 - 51 * 78, 'w') + "\r\n");
  // A value of many lines is cut at page line 65.
  std::string lines;
  for (int i = 0; i < 100; ++i) lines += "l\r";
  io.bytes.clear();
  ASSERT_EQ(print("@A\r", lines), kPrinted);
  EXPECT_EQ(engine.page().end_line, 66);
  EXPECT_EQ(settings.page_line_counter, 52 + 66);

  std::string many;
  for (int i = 0; i < 66; ++i) many += "@A@A@-\r";
  io.bytes.clear();
  ASSERT_EQ(print(many, "a\rb\rc"), kPrinted);
  EXPECT_EQ(engine.page().end_line, 66);

  // A code in the last columns: the value is cut at column 79. Formats
  // the editor lays out stop at column 77; this one is made by hand.
  PrinterFormat by_hand;
  std::fill_n(by_hand.lines[0].begin(), 78, '.');
  by_hand.lines[0][78] = '@';
  by_hand.lines[0][79] = '#';
  by_hand.lines[1][0] = kEndMark;
  io.bytes.clear();
  ASSERT_EQ(print_through(by_hand, "", 123456), kPrinted);
  EXPECT_EQ(io.bytes, std::string(78, '.') + "12\r\n");
}

TEST_F(PrintEngineTest, StandardListingOfARecordLongerThanThePageIsCut) {
  plain_sheet();
  settings.sheet.page_length = 999;
  std::string text;
  for (int i = 0; i < 100; ++i) text += "line\r";
  ASSERT_EQ(print(kStandardListing, text), kPrinted);
  EXPECT_EQ(engine.page().end_line, 66);
  EXPECT_EQ(settings.page_line_counter, 66);
}

TEST_F(PrintEngineTest, DirectLinesNeverPauseAndKeepTheCounter) {
  settings.sheet.pause = 'Y';
  settings.sheet.left_margin = 2;
  ASSERT_EQ(engine.print_format_line(kDirectLine, testing::as_bytes("\\027E")), kPrinted);
  EXPECT_EQ(io.bytes, "  \x1b" "E\r\n");
  EXPECT_TRUE(io.paper_waits.empty());
}

TEST_F(PrintEngineTest, MarginsThatMeetStillLetTheBodyPrint) {
  // A settings line may ask for margins that fill the page.
  ASSERT_EQ(print("@$4 1 80 3 3 N N\r@.H\rA\rB\r@.F\r", ""), kPrinted);
  // Each body line follows a header, one footer and the next sheet's header.
  const std::string margins = " H\r\n\r\n\r\n F\r\n H\r\n\r\n\r\n";
  EXPECT_EQ(io.bytes, margins + " A\r\n" + margins + " B\r\n" + margins);
}

}  // namespace
}  // namespace fylo::print
