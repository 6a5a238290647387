// Rewriting a record by its file's field order.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>

#include "storage/field_order.h"
#include "storage/record_text.h"

namespace fylo::storage {
namespace {

// Puts the order into a fresh slot, runs the rewrite on a full-size buffer and returns the text up
// to the first zero.
std::string rewritten(std::string_view order, int fields, const std::string& record) {
  FileSlot slot;
  slot.number_of_fields = fields;
  std::copy(order.begin(), order.end(), slot.fields.selection.begin());
  std::array<std::uint8_t, kRecordBufferSize> buffer;
  // Filling the buffer with 0xEE instead of zeros makes a missing end visible: apart from the zero
  // set behind the record, only the rewrite can supply one.
  buffer.fill(0xEE);
  std::copy(record.begin(), record.end(), buffer.begin());
  buffer[record.size()] = 0;
  apply_field_selection(slot, buffer);
  const auto end = std::find(buffer.begin(), buffer.end(), 0);
  EXPECT_NE(end, buffer.end());
  return std::string(buffer.begin(), end);
}

// The letters number the fields from A, so "DA" takes the fourth field and then the first. A field
// may be taken twice, and the last one gets a separator too, unlike in the record as it was typed.
TEST(ApplyFieldSelection, KeepsTheChosenFieldsInTheirOrderEachFollowedByTheSeparator) {
  const std::string record = "Anne Smith\x12\r" "1 High St\x12\r" "Paris\x12\r" "555 123";
  struct {
    const char* order;
    std::string expected;
  } cases[] = {
      {"DA", "555 123\x12\r" "Anne Smith\x12\r"},
      {"AA", "Anne Smith\x12\r" "Anne Smith\x12\r"},
      {"C", "Paris\x12\r"},
      {"", record},
  };
  for (const auto& c : cases) EXPECT_EQ(rewritten(c.order, 4, record), c.expected) << c.order;
}

TEST(ApplyFieldSelection, AnEmptyOrderKeepsTheMarginPrefixAndAChosenOneDropsIt) {
  // The prefix is the three bytes 5, 4 and 64 before the first field. It belongs to no field, so
  // it is lost as soon as fields are picked by letter.
  const std::string record = "\x05\x04\x40Name\x12\rCity";
  EXPECT_EQ(rewritten("", 2, record), record);
  EXPECT_EQ(rewritten("BA", 2, record), "City\x12\rName\x12\r");
  EXPECT_EQ(rewritten("BA", 0, "a\x12\rb"), "a\x12\rb") << "a file without fields keeps its records";
  // The record has one field, so C gives nothing but its separator, and "only" follows it.
  EXPECT_EQ(rewritten("CA", 3, "only"), "\x12\ronly\x12\r") << "a field the record lacks is empty";
}

// The first copy and its separator take 3000 + 2 = 3002 characters. That leaves 4800 - 3002 = 1798
// for the second copy, and the third has no room at all.
TEST(ApplyFieldSelection, TheTextStopsAtFourThousandEightHundredCharacters) {
  const std::string field(3000, 'x');
  const std::string out = rewritten("AAA", 1, field);
  ASSERT_EQ(out.size(), kMaxTextLength);
  EXPECT_EQ(out.substr(3000, 2), "\x12\r");
  EXPECT_EQ(out.substr(3002), std::string(kMaxTextLength - 3002, 'x')) << "the cut field gets no separator";
}

}  // namespace
}  // namespace fylo::storage
