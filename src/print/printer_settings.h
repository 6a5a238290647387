// The printer settings that live for the whole run: the sheet (page length,
// margins, form and pause), the port and the line end, the page line counter,
// and the four printer sequences that stand for bold and underline. Nothing
// of it is stored in a file; a format's settings line changes the sheet.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "storage/record_text.h"

namespace fylo::print {

// What each sheet number may hold.
struct SettingRange {
  int lowest;
  int highest;
};
inline constexpr SettingRange kPageLengthRange{1, 999};
inline constexpr SettingRange kLeftMarginRange{1, 132};
inline constexpr SettingRange kRightMarginRange{1, 132};
// The Sheet form labels them "(0  -  6)" but has always taken up to 10.
inline constexpr SettingRange kTopMarginRange{0, 10};
inline constexpr SettingRange kBottomMarginRange{0, 10};

inline constexpr int kRightMarginGap = 10;  // the right margin is at least left + 10

inline constexpr std::uint8_t kCarriageReturn = 13;
inline constexpr std::uint8_t kLineFeed = 10;

// A printer sequence is a text of groups of a backslash and three decimal
// digits, one group a byte, as in "\027\045\001".
inline constexpr std::size_t kSequenceSize = 22;  // up to 21 characters and a NUL
inline constexpr int kSequenceLastIndex = 20;      // the last index input_field edits
inline constexpr int kSequenceSlots = 4;
using SequenceText = std::array<char, kSequenceSize>;

// The seven settings of the Sheet form.
struct SheetSettings {
  int page_length = 66;
  int left_margin = 1;
  int right_margin = 80;
  int top_margin = 6;
  int bottom_margin = 6;
  char form = 'N';   // 'Y': every record starts a new sheet
  char pause = 'N';  // 'Y': wait for paper before each sheet
  bool operator==(const SheetSettings&) const = default;
};

struct PrinterSettings {
  SheetSettings sheet;
  int printer_number = 1;  // 1 LPT1, 2 LPT2
  std::uint8_t new_line = kCarriageReturn;
  char line_feed = 'Y';  // 'Y': LF follows every new-line character
  // The line of the current sheet the printer stands on, 0 at the top.
  int page_line_counter = 0;
  // Slot 0 bold on, 1 bold off, 2 underline on, 3 underline off.
  std::array<SequenceText, kSequenceSlots> sequences = default_sequences();

  static std::array<SequenceText, kSequenceSlots> default_sequences();
};

// The sequence slot of an attribute code, or -1 for a byte that is none.
int sequence_slot(std::uint8_t attribute_code);
inline constexpr std::array<std::uint8_t, kSequenceSlots> kSlotCodes{
    storage::kBoldOn, storage::kBoldOff, storage::kUnderlineOn, storage::kUnderlineOff};

// The bytes a sequence text sends: one for each leading group of a backslash
// and three characters (each counting by its code minus '0'); the run ends
// at the text's end or where a group should begin and no backslash stands.
// Writes at most out.size() bytes and returns how many.
std::size_t sequence_bytes(std::string_view text, std::span<std::uint8_t> out);
std::string_view sequence_view(const SequenceText& text);

// Applies a settings text "page left right top bottom form pause": each
// number read that lies within its range replaces its setting, each letter
// Y or N replaces Form or Pause; the rules between the numbers do not apply.
void apply_settings_text(SheetSettings& sheet, std::string_view text);

}  // namespace fylo::print
