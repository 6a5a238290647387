// Splitting records into fields, the rules of field definition records, and
// the names of the files of a card file.
#include <gtest/gtest.h>

#include "storage/field_definitions.h"
#include "storage/field_split.h"
#include "storage/file_names.h"
#include "storage_test_support.h"

namespace fylo::storage {
namespace {

using testing::Bytes;

// A field is not a string of its own: its pointer leads into the record, where the text runs on
// past the separator. field_length gives the number of characters that belong to it.
std::string field(const FieldPointers& f, int k) {
  return std::string(reinterpret_cast<const char*>(f[static_cast<std::size_t>(k)]), field_length(f[static_cast<std::size_t>(k)]));
}

// The separator is 18, and one line end after it, 13 or 10, belongs to it. A second line end is
// already text, so 18 13 13 B gives a field of "\rB".
TEST(SplitFields, FindsEachFieldAfterItsSeparator) {
  struct {
    const char* what;
    Bytes text;
    std::vector<std::string> fields;  // fields 1 on; the rest must be empty
  } cases[] = {
      {"A 18 13 18 13 C", {'A', 18, 13, 18, 13, 'C', 0}, {"A", "", "C"}},
      {"soft line end after the separator", {'A', 18, 10, 'B', 0}, {"A", "B"}},
      {"only one line end is skipped", {'A', 18, 13, 13, 'B', 0}, {"A", "\rB"}},
      {"margin prefix", {5, 9, 70, 'x', 18, 'y', 0}, {"x", "y"}},
      {"no separators", {'o', 'n', 'e', 0}, {"one"}},
      {"empty record", {0}, {""}},
      {"a separator at the end", {'A', 18, 0}, {"A", ""}},
  };
  for (const auto& c : cases) {
    const FieldPointers f = split_fields(c.text);
    EXPECT_EQ(field(f, 0), "") << c.what;
    // Goes through the whole table, because entries for fields the record lacks must be usable and
    // empty too. Entry 0 stands for no field and is empty in every case.
    for (int k = 1; k < kFieldTableEntries; ++k) {
      const std::string expected = k <= static_cast<int>(c.fields.size()) ? c.fields[static_cast<std::size_t>(k - 1)] : "";
      EXPECT_EQ(field(f, k), expected) << c.what << " field " << k;
    }
  }
}

// Field k holds the character '@' + k, so field 1 is "A". There are 34 separators, more than the
// table can take.
TEST(SplitFields, TheTextAfterTheThirtyFirstSeparatorIsFieldThirtyTwo) {
  Bytes text;
  for (int k = 1; k <= 34; ++k) {
    text.push_back(static_cast<std::uint8_t>('@' + k));
    text.push_back(18);
  }
  text.push_back(0);
  const FieldPointers f = split_fields(text);
  EXPECT_EQ(field(f, 1), "A");
  EXPECT_EQ(field(f, 31), std::string(1, '@' + 31));
  EXPECT_EQ(field(f, 32), std::string(1, '@' + 32));
  // field_length still ends field 32 at its first separator, which is why the text above has one
  // character. The pointer itself leads to all the rest of the record.
  EXPECT_EQ(f[32][1], 18) << "field 32 runs on over the later separators";
}

TEST(SplitFields, LooksAtNoMoreThan4800Bytes) {
  Bytes text(kRecordBufferSize, 'x');
  // Index 4800 is the first byte beyond the limit. The separator there must not be seen, so field
  // 2 stays empty although a "y" follows.
  text[4800] = 18;
  text[4801] = 'y';
  text[4802] = 0;
  const FieldPointers f = split_fields(text);
  EXPECT_EQ(field(f, 2), "");
}

// Builds the text of a definition record and splits it. The pointers lead into storage_for, so the
// caller has to keep it alive and unchanged while using them, and the split comes after the last
// push_back, which could move the bytes.
FieldPointers definition(Bytes& storage_for, const std::vector<std::string_view>& fields) {
  for (std::string_view f : fields) {
    storage_for.insert(storage_for.end(), f.begin(), f.end());
    storage_for.push_back(18);
    storage_for.push_back(13);
  }
  storage_for.push_back(0);
  return split_fields(storage_for);
}

// The fields of the record are name, kind, width with decimals, and mask. "7.2" gives width 7 and
// 2 decimals. A number without a width, or with one above 24, gets 24. A date is at least 8 wide,
// and a time is 5 whatever is typed. A mask field without a mask becomes a plain one, and a plain
// width of 78 or -3 becomes 0. Decimals that do not suit the width, as in "5.9", become 0.
TEST(FieldDefinitions, ApplyTheKindWidthAndDecimalRules) {
  struct {
    std::vector<std::string_view> record;
    std::uint8_t kind, width, decimals;
    std::string name, mask;
  } cases[] = {
      {{"ZIP", "NS", "7.2"}, field_kind::kNumber, 7, 2, "ZIP", ""},
      {{"AMOUNT", "ns", "30"}, field_kind::kNumber, 24, 0, "AMOUNT", ""},
      {{"COUNT", "NS", ""}, field_kind::kNumber, 24, 0, "COUNT", ""},
      {{"BORN", "DS", "9"}, field_kind::kDate, 8, 0, "BORN", ""},
      {{"DAY", "DS", "10"}, field_kind::kDate, 10, 0, "DAY", ""},
      {{"AT", "TS", "12"}, field_kind::kTime, 5, 0, "AT", ""},
      {{"CODE", "MS", "6", "AA-999"}, field_kind::kMask, 6, 0, "CODE", "AA-999"},
      {{"CODE", "MS", "6", ""}, field_kind::kPlain, 6, 0, "CODE", ""},
      {{"NOTE", "XX", "78"}, field_kind::kPlain, 0, 0, "NOTE", ""},
      {{"NOTE", "", "-3"}, field_kind::kPlain, 0, 0, "NOTE", ""},
      {{"PRICE", "NS", "5.9"}, field_kind::kNumber, 5, 0, "PRICE", ""},
      {{"PRICE", "NS", "5.-1"}, field_kind::kNumber, 5, 0, "PRICE", ""},
      {{"LONGFIELDNAME", "", "12 wide"}, field_kind::kPlain, 12, 0, "LONGFIEL", ""},
      {{"MASKED", "MS", "4", "0123456789ABCDEFG"}, field_kind::kMask, 4, 0, "MASKED", "0123456789ABCDE"},
  };
  for (const auto& c : cases) {
    // Each case needs new tables, since some rules leave an entry as it was and would show the
    // values of the case before.
    FieldTables t;
    Bytes text;
    const FieldPointers f = definition(text, c.record);
    apply_field_definition(t, 3, f);
    const std::string label = std::string(c.record[0]) + "/" + std::string(c.record[2]);
    EXPECT_EQ(t.kinds[3], c.kind) << label;
    EXPECT_EQ(t.widths[3], c.width) << label;
    EXPECT_EQ(t.decimals[3], c.decimals) << label;
    // Reading the name and mask as plain strings also checks that a cut one still ends in a zero:
    // names keep 8 characters and masks 15.
    EXPECT_EQ(std::string(t.names[3].data()), c.name) << label;
    EXPECT_EQ(std::string(t.masks[3].data()), c.mask) << label;
  }
}

TEST(FieldDefinitions, AnEmptyNameKeepsTheNameAndDecimalsNeedADot) {
  FieldTables t;
  // Copies three letters without a zero; the string comparison below relies on the rest of the
  // name being zero in new tables.
  std::copy_n("OLD", 3, t.names[1].begin());
  t.decimals[1] = 3;
  Bytes text;
  apply_field_definition(t, 1, definition(text, {"", "NS", "9"}));
  EXPECT_STREQ(t.names[1].data(), "OLD");
  EXPECT_EQ(t.decimals[1], 3) << "no dot: the decimals are not touched";
}

class DefinitionFileTest : public testing::StorageTest {};

// Slot 0 holds the definition file and slot 1 receives the tables. Record n describes field n, so
// the empty third record ends the list and "LOST" must never reach entry 4.
TEST_F(DefinitionFileTest, RaisesTheNumberOfFieldsAndStopsAtAnEmptyRecord) {
  testing::HeaderValues values;
  values.record_size = "   32";
  Bytes file = testing::make_header(values);
  // Pads each text with zeros to 32 bytes, the record size given in the header. The empty text
  // becomes a record of zeros.
  auto add = [&](std::string_view text) {
    Bytes r(32, 0);
    std::copy(text.begin(), text.end(), r.begin());
    file.insert(file.end(), r.begin(), r.end());
  };
  add("NAME\x12\r\x12\r20");
  add("ZIP\x12\rNS\x12\r7.2");
  add("");
  add("LOST\x12\r\x12\r5");
  testing::write_file(path("CARDS.DEF"), file);
  // Starts below the two definitions in the file, so the load has to raise it.
  files.slot(1).number_of_fields = 1;
  open_card_file(0, "CARDS.DEF");
  EXPECT_EQ(load_field_definitions(files, 1, 0), 2);
  const FileSlot& t = files.slot(1);
  EXPECT_EQ(t.number_of_fields, 2);
  EXPECT_STREQ(t.fields.names[1].data(), "NAME");
  EXPECT_EQ(t.fields.widths[1], 20);
  EXPECT_EQ(t.fields.kinds[2], field_kind::kNumber);
  EXPECT_EQ(t.fields.decimals[2], 2);
  EXPECT_EQ(t.fields.names[4][0], 0);
}

// The file is opened without an index, so its records can only be found one after the other. Here
// the end of the file ends the list, not an empty record.
TEST_F(DefinitionFileTest, AVlrDefinitionFileIsReadInFileOrder) {
  testing::HeaderValues values;
  values.file_type = 1;
  values.record_size = "    1";
  Bytes file = testing::make_header(values);
  for (std::string_view r : {"A\x12\r\x12\r3", "B\x12\r\x12\r4", "C\x12\r\x12\r5"}) {
    file.insert(file.end(), r.begin(), r.end());
    file.push_back(0);
    file.push_back(0);
  }
  testing::write_file(path("VLR.DEF"), file);
  open_card_file(0, "VLR.DEF");
  files.slot(1).number_of_fields = 5;
  EXPECT_EQ(load_field_definitions(files, 1, 0), 3);
  EXPECT_EQ(files.slot(1).number_of_fields, 5) << "never lowered";
  EXPECT_STREQ(files.slot(1).fields.names[3].data(), "C");
  EXPECT_EQ(files.slot(1).fields.widths[3], 5);
}

// The extension starts at the first dot of the file name, so "A.B.C" becomes "A.MAP", but dots in
// a folder such as DATA.OLD or ".." do not count. The base name is cut to 25 characters. The
// folders are not part of that limit: the longest path here has 32 characters before its extension
// and stays whole. A name marked as a definition file keeps its own extension whichever entry is
// asked for.
TEST(SetExtension, KeepsTheBaseNameAndAddsTheTableEntry) {
  struct {
    std::string_view name;
    int entry;
    ExtensionKind kind;
    std::string expected;
  } cases[] = {
      {"CARDS", kSourceExtension, ExtensionKind::kNone, "CARDS.FYL"},
      {"CARDS.FYL", kIndexExtension, ExtensionKind::kNone, "CARDS.MAP"},
      {"CARDS.TXT", kDefinitionExtension, ExtensionKind::kOther, "CARDS.DEF"},
      {"CARDS.DEF", kIndexExtension, ExtensionKind::kDefinition, "CARDS.DEF"},
      {"A.B.C", kIndexExtension, ExtensionKind::kOther, "A.MAP"},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZ", kSourceExtension, ExtensionKind::kNone, "ABCDEFGHIJKLMNOPQRSTUVWXY.FYL"},
      {"..\\CARDS.FYL", kIndexExtension, ExtensionKind::kOther, "..\\CARDS.MAP"},
      {"C:\\DATA.OLD\\CARDS", kIndexExtension, ExtensionKind::kNone, "C:\\DATA.OLD\\CARDS.MAP"},
      {"/home/someone/letters/2024/CARDS.FYL", kIndexExtension, ExtensionKind::kOther,
       "/home/someone/letters/2024/CARDS.MAP"},
  };
  for (const auto& c : cases) EXPECT_EQ(set_extension(c.name, c.entry, c.kind), c.expected) << c.name;
}

}  // namespace
}  // namespace fylo::storage
