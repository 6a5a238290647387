// The settings text and the printer sequences.
#include "print/printer_settings.h"

#include <gtest/gtest.h>

#include <vector>

namespace fylo::print {
namespace {

// An item that is out of range keeps its old value and the scan goes on: "2000 5" leaves the
// length at 66 but sets the top margin to 5. An unreadable number ends the scan, so the 20 in "10
// x 20" is not used. The flags accept lower case, and x leaves its flag at N.
TEST(PrinterSettings, SettingsTextReplacesWhatIsReadAndInRange) {
  const struct {
    std::string_view text;
    SheetSettings expected;
  } cases[] = {
      {"72 5 80 3 3 Y N", {72, 5, 80, 3, 3, 'Y', 'N'}},
      {"2000 5", {66, 5, 80, 6, 6, 'N', 'N'}},
      {"66 1 80 11 0 y x", {66, 1, 80, 6, 0, 'Y', 'N'}},
      {"10 x 20", {10, 1, 80, 6, 6, 'N', 'N'}},  // the scan ends at the first item it cannot read
      {"99999999999999 2", {66, 2, 80, 6, 6, 'N', 'N'}},
      {"", {}},
  };
  for (const auto& c : cases) {
    SheetSettings sheet;
    apply_settings_text(sheet, c.text);
    EXPECT_EQ(sheet, c.expected) << c.text;
  }
}

std::vector<std::uint8_t> bytes_of(std::string_view sequence) {
  std::array<std::uint8_t, kSequenceSize> out{};
  // Only the bytes that sequence_bytes reports as written are returned, not the unused rest of the
  // array.
  return std::vector<std::uint8_t>(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(sequence_bytes(sequence, out)));
}

// Reading stops at the first place that is not a complete group, keeping the bytes before it. In
// the last case the colon counts as 58 - 48 = 10, so the value is 0 * 100 + 10 * 10 + 0 = 100.
TEST(PrinterSettings, SequencesAreGroupsOfABackslashAndThreeDigits) {
  const struct {
    std::string_view text;
    std::vector<std::uint8_t> bytes;
  } cases[] = {
      {"\\027\\071", {27, 71}},
      {"\\027\\045\\001", {27, 45, 1}},
      {"", {}},
      {"\\027E", {27}},
      {"\\027\\069", {27, 69}},
      {"\\02", {}},
      {"x\\027", {}},
      {"\\0:0", {100}},  // digits are not checked
  };
  for (const auto& c : cases) EXPECT_EQ(bytes_of(c.text), c.bytes) << c.text;
}

TEST(PrinterSettings, DefaultsAndSlots) {
  const PrinterSettings s;
  EXPECT_EQ(s.sheet, (SheetSettings{66, 1, 80, 6, 6, 'N', 'N'}));
  EXPECT_EQ(sequence_view(s.sequences[2]), "\\027\\045\\001");
  EXPECT_EQ(sequence_slot(0xA3), 3);
  // A character that is no attribute code gives -1, which must not be used as an index into the
  // sequences.
  EXPECT_EQ(sequence_slot('A'), -1);
}

}  // namespace
}  // namespace fylo::print
