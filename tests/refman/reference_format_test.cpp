// The formatting core: templates, the reference put into the record, the
// limits of every buffer, the style values and the reference-file test.
#include <gtest/gtest.h>

#include "refman/reference_format.h"
#include "refman/reference_parts.h"
#include "refman_test_support.h"
#include "storage/file_slot.h"

namespace fylo::refman {
namespace {

using namespace testing;

// Works outward from the smallest step: ready-made parts go through assemble_reference, whole
// records through format_reference_text, and last come the parsing of a style and the test for a
// reference file. The record tests set StyleValues, which style_of writes out as a style record
// and reads back, so they depend on style_from_record as well. Sizes are checked where a limit
// cuts the text, because the reference, the record and the style values each have their own.
const ReferenceParts kParts{"Smith, J.", "The cat", "Nature", "1987", "12", "123-129"};

// A placeholder takes two characters, so in "@@A" the second at sign is used up as the letter of
// the first and the A is left as plain text. An unknown letter such as X places nothing, but the
// text around it stays. A control byte after an at sign ends the template just as the end of the
// string does, and " more" is never reached.
TEST(Template, PlaceholdersAndLiteralText) {
  struct Case {
    std::string templ;
    std::string expected;
  } cases[] = {
      {"@A (@Y) @T.", "Smith, J. (1987) The cat."},
      {"@X", ""},
      {"@J @V:@P", "Nature 12:123-129"},
      {"[@a] @@A", "[] A"},  // lower-case letters and at signs place nothing
      {"@A@", "Smith, J."},    // an at sign at the end ends the template
      {"@A@\x01 more", "Smith, J."},
      {"no placeholders", "no placeholders"},
      {"", ""},
      {"@@@@@@@@", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(assemble_reference(c.templ, kParts), c.expected) << c.templ;
}

// In the first case 255 + 250 = 505 characters are placed before the journal, so the limit falls
// inside the third part. In the second, 100 literal characters and one title make 350, and the
// next title crosses the limit. A part is therefore cut in the middle rather than left out.
TEST(Template, ReferenceStaysWithin511Characters) {
  const ReferenceParts long_parts{std::string(255, 'a'), std::string(250, 't'), std::string(252, 'j'),
                                  "", "", ""};
  EXPECT_EQ(assemble_reference("@A@T@J@A", long_parts).size(), kReferenceSize - 1);
  EXPECT_EQ(assemble_reference(std::string(100, 'x') + "@T@T@T", long_parts).size(), kReferenceSize - 1);
}

// The seven fields before the last must come back exactly as typed, while "old text" disappears
// completely. The author changes only in the reference: "J.R." becomes "J. R." there and stays
// "J.R." in field 1.
TEST(Record, ReferenceReplacesTheLastField) {
  StyleValues v;
  v.templ = "@A (@Y) @T.";
  v.pattern = "ABCDEFGH";
  const std::string record =
      join_fields({"Smith, J.R.", "the cat sat", "Nature", "1987", "12", "123-129", "a note", "old text"});
  const std::string text = format_reference_text(record_bytes(record), style_of(v), 8);
  EXPECT_EQ(text, join_fields({"Smith, J.R.", "the cat sat", "Nature", "1987", "12", "123-129", "a note",
                               "Smith, J. R. (1987) the cat sat."}));
}

// Pattern ABCDE stops after the first initial and its period, so the template's own period after
// @A doubles it: "F..". The at sign keeps the capital of "Nucleic" while "Structure" and "Acids"
// are lowered, and is itself dropped. The D removes the period of "Nature.", and 737-738 shrinks
// to 737-8.
TEST(Record, FullStyleOfEveryPart) {
  StyleValues v;
  v.templ = "@A. @T. @J @V, @P (@Y).";
  v.pattern = "ABCDE";
  v.two = " & ";
  v.title_case = "L";
  v.journal = "DU";
  v.volume = "B";
  v.pages = "C";
  const std::string record =
      join_fields({"Watson, James\rCrick, Francis", "Molecular Structure of @Nucleic Acids", "Nature.",
                   "1953", "171", "737-738", ""});
  // The seventh field is empty in the input, so the reference starts exactly at the old end of the
  // record and substr leaves the reference alone.
  EXPECT_EQ(format_reference_text(record_bytes(record), style_of(v), 7).substr(record.size()),
            "Watson, J. & Crick, F.. Molecular structure of Nucleic acids. " + kUnderlineOn + "Nature" +
                kUnderlineOff + " " + kBoldOn + "171" + kBoldOff + ", 737-8 (1953).");
}

// Eight fields need seven separators, and the missing ones are added before the reference, so that
// it lands in field 8 and not in the first free place. The template's ", " remains even when the
// author or the year is empty.
TEST(Record, FewerSeparatorsThanFieldsAreCompleted) {
  StyleValues v;
  v.templ = "@A, @Y";
  v.pattern = "A";
  struct Case {
    std::string record;
    std::string expected;
  } cases[] = {
      {"Smith, J.", "Smith, J." + kSep + kSep + kSep + kSep + kSep + kSep + kSep + "Smith, "},
      {join_fields({"Smith, J.", "t", "j", "1990"}),
       join_fields({"Smith, J.", "t", "j", "1990", "", "", "", "Smith, 1990"})},
      {"", kSep + kSep + kSep + kSep + kSep + kSep + kSep + ", "},
      // Fields past the last one belong to it and go with it.
      {join_fields({"A, B", "", "", "", "", "", "", "old", "extra"}),
       join_fields({"A, B", "", "", "", "", "", "", "A, "})},
      // A margin prefix stays in front.
      {"\x05\x09\x46" + join_fields({"Smith, J."}),
       "\x05\x09\x46Smith, J." + kSep + kSep + kSep + kSep + kSep + kSep + kSep + "Smith, "},
  };
  for (const Case& c : cases) {
    const std::string text = format_reference_text(record_bytes(c.record), style_of(v), 8);
    EXPECT_EQ(text, c.expected) << c.record;
  }
}

// The record holds 9 + 300 + 4400 characters and seven separators of two, 4723 in all. That leaves
// 75 characters for a reference that would otherwise be far longer.
TEST(Record, NeverLongerThan4798Characters) {
  StyleValues v;
  v.templ = "@T@T";
  const std::string note(4400, 'n');
  const std::string record = join_fields({"Smith, J.", std::string(300, 't'), "", "", "", "", note, ""});
  const std::string text = format_reference_text(record_bytes(record), style_of(v), 8);
  EXPECT_EQ(text.size(), kMaxRecordCharacters);
  // The cut has to come out of the reference, never out of the fields the user typed.
  EXPECT_TRUE(text.starts_with(record));
  // A record that fills all 4800 bytes without a zero byte is read no further.
  const std::string full(4900, 'x');
  // The span is made by hand because record_bytes would include the terminating zero, and this
  // case needs a buffer without one.
  EXPECT_EQ(format_reference_text({reinterpret_cast<const std::uint8_t*>(full.data()), full.size()},
                                  style_of(v), 8)
                .size(),
            kMaxRecordCharacters);
}

// An empty template still replaces the last field, so "old" is erased rather than kept.
TEST(Record, EmptyStyleGivesAnEmptyReference) {
  const std::string empty_style;
  // record_bytes only points into the string, which is why the empty record is a named variable
  // and not a temporary.
  const ReferenceStyle style = style_from_record(record_bytes(empty_style));
  for (const std::string& value : style.values) EXPECT_EQ(value, "");
  EXPECT_EQ(style.et_al.authors, kNoEtAl);
  const std::string record = join_fields({"Smith, J.", "t", "j", "1990", "1", "2", "old"});
  EXPECT_EQ(format_reference_text(record_bytes(record), style, 7),
            join_fields({"Smith, J.", "t", "j", "1990", "1", "2", ""}));
}

// A value ends at its first Enter, so the second line of the template field can hold remarks
// without reaching the reference.
TEST(Style, ValuesAreFirstLinesWithinOneHundredCharacters) {
  StyleValues v;
  v.templ = "@A (@Y)\r@T second line";
  v.pattern = "ABC";
  v.et_al = "3,1";
  ReferenceStyle style = style_of(v);
  EXPECT_EQ(style.value(StyleValue::kTemplate), "@A (@Y)");
  EXPECT_EQ(style.value(StyleValue::kAuthorPattern), "ABC");
  EXPECT_EQ(style.value(StyleValue::kBeforeLastAuthor), ", and ");
  EXPECT_EQ(style.et_al.authors, 3);
  EXPECT_EQ(style.et_al.listed, 1);

  // The hundred characters are shared by the values in field order. The template takes 90, the
  // pattern gets the 10 that are left of its 20, and the values after it come out empty, even the
  // " and " that StyleValues sets by default.
  v.templ = std::string(90, '@');
  v.pattern = std::string(20, 'A');
  style = style_of(v);
  EXPECT_EQ(style.value(StyleValue::kTemplate).size(), 90u);
  EXPECT_EQ(style.value(StyleValue::kAuthorPattern).size(), 10u);
  EXPECT_EQ(style.value(StyleValue::kTwoAuthors), "");
  EXPECT_EQ(style.value(StyleValue::kPages), "");

  // A style record with fewer fields: the missing values are empty.
  const std::string short_record = join_fields({"NAME", "note", "@T"});
  style = style_from_record(record_bytes(short_record));
  EXPECT_EQ(style.value(StyleValue::kTemplate), "@T");
  EXPECT_EQ(style.value(StyleValue::kPages), "");
}

// The two numbers are judged separately. A first number below 2, or none, gives kNoEtAl without
// spoiling the second, as in "x,2". The second needs a comma before it: "3" and "3;1" have none
// and give kNoEtAl, while "3," and "3,0" have one and are raised to 1.
TEST(Style, EtAlNumbers) {
  struct Case {
    const char* rule;
    int authors, listed;
  } cases[] = {
      {"3,1", 3, 1}, {"6,3", 6, 3}, {"", kNoEtAl, kNoEtAl}, {"1,1", kNoEtAl, 1}, {"3", 3, kNoEtAl},
      {"3;1", 3, kNoEtAl}, {"3,0", 3, 1}, {"3,", 3, 1}, {"x,2", kNoEtAl, 2}, {"9,9", 9, 9},
  };
  for (const Case& c : cases) {
    const EtAlNumbers n = parse_et_al_rule(c.rule);
    EXPECT_EQ(n.authors, c.authors) << c.rule;
    EXPECT_EQ(n.listed, c.listed) << c.rule;
  }
}

// Six fields are enough and five are not. The names are not compared in full: "ABCDER" passes for
// the first and a bare "V" for the fifth, and small letters count as capitals.
TEST(ReferenceFile, FieldNamesDecide) {
  struct Case {
    int fields;
    const char* first;
    const char* fifth;
    bool reference;
  } cases[] = {
      {8, "AUTHORS", "VOLUME", true},  {6, "AUTHORS", "VOLUME", true},   {7, "Authors", "vol", true},
      {5, "AUTHORS", "VOLUME", false}, {8, "AUTHS", "VOLUME", false},   {8, "AUTHORS", "NUMBER", false},
      {8, "ABCDER", "V", true},        {8, "TITLE", "VOLUME", false},    {8, "", "", false},
  };
  for (const Case& c : cases) {
    // A new slot for each case keeps the letters of a longer name from an earlier case out of a
    // shorter one, since copy writes no terminating zero.
    storage::FileSlot slot;
    slot.number_of_fields = c.fields;
    // Names are stored from index 1, so the index equals the field number.
    std::string_view(c.first).copy(slot.fields.names[1].data(), storage::kFieldNameLength);
    std::string_view(c.fifth).copy(slot.fields.names[5].data(), storage::kFieldNameLength);
    EXPECT_EQ(is_reference_file(slot), c.reference) << c.fields << " " << c.first << " " << c.fifth;
  }
}

}  // namespace
}  // namespace fylo::refman
