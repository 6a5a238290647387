// Input rows to record texts: columns matched to fields by name, a text
// paragraph spread over the fields a line each, and the limits of a file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fylotool/import_plan.h"

namespace fylo::tool {
namespace {

// Records of this shape hold 40 bytes, the limit that the 41-character case below runs into.
const CardShape kAddress{{"Name", "Zip code", "Telephon"}, 40, 9, 77};

// A refused row comes back as its error in angle brackets, so one string comparison covers both
// outcomes and a refusal can't pass for record text.
std::string text_of(ImportPlan& plan, const std::vector<std::string>& names, const std::vector<std::string>& values) {
  std::vector<std::uint8_t> text;
  if (!plan.record_of(Row{2, values}, names, text)) return "<" + plan.error() + ">";
  return std::string(text.begin(), text.end());
}

// A \x12\r stands between fields, so a column for the middle field alone gives "\x12\r" "1\x12\r",
// with the fields around it left empty. A row whose only value is empty gives no text at all, not
// two bare separators. Separators count towards the limit: 41 characters and two separators of 2
// bytes make the 45 in the last error.
TEST(ImportPlan, ColumnsFillTheFieldsTheyName) {
  struct Case {
    std::vector<std::string> names;
    std::vector<std::string> values;
    std::string text;
  } cases[] = {
      {{"Name", "Zip code", "Telephon"}, {"Ann", "1", "2"}, "Ann\x12\r" "1\x12\r" "2"},
      {{"telephon", "NAME"}, {"2", "Ann"}, "Ann\x12\r\x12\r" "2"},            // any order and case
      {{"Zip_code"}, {"1"}, "\x12\r" "1\x12\r"},                              // as rec writes the name
      {{"Telephone"}, {"2"}, "\x12\r\x12\r" "2"},                             // cut to 8 characters
      {{"Name", "Fax"}, {"Ann", "3"}, "<the card file has no field \"Fax\" (its fields are Name Zip code Telephon)>"},
      {{"Name", "name"}, {"a", "b"}, "<two columns fill the field Name>"},
      {{"Name"}, {""}, ""},                                                   // nothing to store
      {{"Name"}, {std::string(41, 'x')}, "<a record of 45 bytes is longer than the 40 the card file's records hold>"},
  };
  for (const Case& c : cases) {
    ImportPlan plan(kAddress, Format::kCsv, {});
    EXPECT_EQ(text_of(plan, c.names, c.values), c.text) << c.names[0];
  }
}

// With three fields the first three lines fill one each, and a fourth stays in the last field
// behind a plain CR. Without fields there are no separators, and each line feed just becomes a CR.
TEST(ImportPlan, AParagraphFillsTheFieldsALineEach) {
  ImportPlan plan(kAddress, Format::kText, {});
  EXPECT_EQ(text_of(plan, {"Text"}, {"Ann\n1\n2\nmore"}), "Ann\x12\r" "1\x12\r" "2\rmore");
  ImportPlan plain(CardShape{{}, 100, 0, 76}, Format::kText, {});
  EXPECT_EQ(text_of(plain, {"Text"}, {"one\ntwo"}), "one\rtwo");
  // The plan that has just accepted one column gets two here, so the names must be looked at on
  // this call too.
  EXPECT_EQ(text_of(plain, {"Text", "Other"}, {"one", "two"}),
            "<the card file has no fields: the input may have one column only, not \"Other\" too>");
}

// A lone "Text" column means a file without fields: its empty list is a success, unlike the false
// result of the refusals further down. Each call is given the same error string, and the exact
// comparisons need it replaced, not added to.
TEST(ImportPlan, ANewFileTakesItsFieldNamesFromTheColumns) {
  std::string error;
  std::vector<std::string> notes;
  EXPECT_EQ(new_field_names({"Text"}, error, notes), std::vector<std::string>{});
  EXPECT_EQ(new_field_names({"Name", "Telephone"}, error, notes), (std::vector<std::string>{"Name", "Telephon"}));
  EXPECT_EQ(notes, std::vector<std::string>{"the field name \"Telephone\" is kept as \"Telephon\""});
  // These names differ in full but are both "Telephon" once cut to 8 characters, so duplicates
  // must be looked for after the cut.
  EXPECT_FALSE(new_field_names({"Telephone1", "Telephone2"}, error, notes));
  EXPECT_EQ(error, "two columns are named \"Telephon\"");
  // All 27 names are equal as well, so this error shows that the count is checked before the
  // duplicates.
  EXPECT_FALSE(new_field_names(std::vector<std::string>(27, "x"), error, notes));
  EXPECT_EQ(error, "a card file has at most 26 fields, the input 27 columns");
  EXPECT_FALSE(new_field_names({"Name", ""}, error, notes));
  EXPECT_EQ(error, "a column without a name in the header");
}

}  // namespace
}  // namespace fylo::tool
