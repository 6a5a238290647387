// Sort keys: building them from records and ordering the sort table.
#include "transfer/sort_keys.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "console/messages.h"
#include "console/prompts.h"
#include "index/signature.h"
#include "storage/field_split.h"
#include "storage/record_text.h"

namespace fylo::transfer {
namespace {

// Turns the records of a range into key strings in the sort area and orders them by moving only
// the table entries, never the strings. The calls go in a fixed order: build_sort_keys fills the
// area, sort_keys orders its table, and sorted_offset then gives, entry by entry, the record's
// offset to add to the start of the range. That offset travels inside the key string, so it is
// read back and checked after the sort.
constexpr std::uint8_t kFirstKept = 32;
constexpr std::uint8_t kLastKept = 127;
constexpr int kShownKeyBytes = 7;
constexpr std::uint8_t kNoText[1] = {storage::kTextEnd};

// Appends the kept characters among the first `length` of text, stopping at
// its end (for a field also at its separator); returns whether the text
// ended within them.
bool append_key_part(std::span<std::uint8_t> out, std::size_t& at, const std::uint8_t* text,
                     std::size_t length, bool field) {
  for (std::size_t i = 0; i < length; ++i) {
    const std::uint8_t c = text[i];
    if (c == storage::kTextEnd || (field && c == storage::kFieldSeparator)) return true;
    if (c < kFirstKept || c > kLastKept) continue;
    // The signature's folding, which leaves a blank as 0.
    out[at++] = c == ' ' ? c : index::fold_character(c);
  }
  // Reaching length is not an end: a field of 15 characters or more returns false even if its
  // separator comes next.
  return false;
}

void append_field(std::span<std::uint8_t> out, std::size_t& at, const std::uint8_t* field) {
  // A field ending sooner has at most 14 kept characters, so with the blank it still fits in
  // kFieldKeyLength. "Smith" becomes "smith ".
  if (append_key_part(out, at, field, kFieldKeyLength, true)) out[at++] = ' ';
}

// The number a key string starts with; -1 when there is none.
int written_offset(std::string_view key) {
  int offset = -1;
  // The copy gives sscanf a zero-ended string of the four offset characters alone; "%d" skips the
  // padding, so "  12" gives 12.
  const std::string number(key.substr(0, kKeyOffsetWidth));
  return std::sscanf(number.c_str(), "%d", &offset) == 1 ? offset : -1;
}

// The sort area overwrites the memory index, so the loaded range of every slot is reset, not just
// that of f.
void unload_memory_index(storage::CardFiles& files, int f) {
  files.slot(f).cached_block = -1;
  for (int k = 0; k < storage::kFileSlots; ++k) files.slot(k).memory_first = files.slot(k).memory_last = 0;
}

}  // namespace

std::size_t write_key_string(std::span<std::uint8_t> out, int offset, std::span<const std::uint8_t> record,
                             bool with_fields, SortFields fields) {
  // Offset 12 becomes "  12 ": the fixed five characters are what lets key_text find the key at
  // kKeyTextStart.
  std::array<char, kKeyTextStart + 1> number{};
  std::snprintf(number.data(), number.size(), "%4d ", offset);
  std::size_t at = std::min(std::strlen(number.data()), kKeyTextStart);
  std::copy_n(number.begin(), at, out.begin());
  if (with_fields) {
    const storage::FieldPointers split = storage::split_fields(record);
    const auto field = [&](int k) { return split[static_cast<std::size_t>(std::clamp(k, 0, storage::kLastSplitField))]; };
    append_field(out, at, field(fields.primary));
    if (fields.secondary != 0) append_field(out, at, field(fields.secondary));
  } else {
    // Limiting start to the record's size keeps the subtraction below from wrapping around.
    const std::size_t start = std::min(storage::text_start(record), record.size());
    append_key_part(out, at, record.data() + start, std::min(kPlainKeyLength, record.size() - start), false);
  }
  out[at++] = 0;
  return at;
}

int build_sort_keys(storage::CardFiles& files, int f, std::int32_t from, std::int32_t to, SortFields fields) {
  unload_memory_index(files, f);
  // Counted in 64 bits, as the difference of two 32-bit numbers may not fit in 32. The index is
  // already unloaded by now, even when -1 is returned.
  const std::int64_t count = std::int64_t{to} - from + 1;
  if (count > kSortLimit) return -1;
  SortArea area = sort_area(files);
  const std::span<std::uint8_t> keys = area.key_area();
  const bool with_fields = files.slot(f).number_of_fields > 0;
  std::size_t next = 0;
  for (int i = 0; i < count; ++i) {
    const bool read = files.read_record(f, from + i).ok();
    const std::span<const std::uint8_t> record =
        read ? std::span<const std::uint8_t>(files.record_buffer()) : std::span<const std::uint8_t>(kNoText);
    // Entries count from the start of the area, not of keys: the first is 16000, and if its string
    // takes 12 bytes the second is 16012.
    area.set_entry(i, static_cast<std::uint32_t>(kSortTableSize + next));
    next += write_key_string(keys.subspan(next), i, record, with_fields, fields);
  }
  // When from is greater than to by more than one the count is negative; it is returned as 0.
  return static_cast<int>(std::max<std::int64_t>(count, 0));
}

void sort_keys(SortArea area, int count) {
  // Ten keys are sorted with gaps 5, 2 and 1; the last pass compares neighbours and completes the
  // order. With fewer than two keys the gap starts at 0 and nothing is done.
  for (int gap = count / 2; gap > 0; gap /= 2)
    for (int i = gap; i < count; ++i)
      for (int j = i - gap; j >= 0; j -= gap) {
        // Equal keys are not swapped, but a swap across a wide gap can still carry one past its
        // equal.
        if (std::strcmp(area.key_text(j), area.key_text(j + gap)) <= 0) break;
        area.swap_entries(j, j + gap);
      }
}

int sorted_offset(const SortArea& area, int i) {
  const int offset = written_offset(area.key_string(i));
  // Four characters can hold up to 9999, so a number such as 4321 is turned away here as well as a
  // missing one.
  return offset >= 0 && offset < kSortLimit ? offset : -1;
}

void report_sort_error(console::Console& con, const SortArea& area, int i) {
  const std::string_view key = area.key_string(i);
  std::array<int, kShownKeyBytes> shown{};
  // The bytes are shown as unsigned numbers, and places past the end of a short key stay 0. For "
  // 12 smith" they are 32 32 49 50 32 115 109.
  for (std::size_t b = 0; b < shown.size() && b < key.size(); ++b) shown[b] = static_cast<unsigned char>(key[b]);
  console::clear_message_area(con);
  con.set_cursor(console::kMessageRow, 0);
  con.print_f("OFF= %d  NUM= %d   %3d %3d %3d %3d %3d %3d %3d", written_offset(key), i, shown[0], shown[1], shown[2], shown[3],
              shown[4], shown[5], shown[6]);
  con.set_cursor(console::kPromptRow, 0);
  con.print("Error sorting. Copy aborted!  ");
  con.beep();
  console::wait_for_enter(con);
  console::clear_message_area(con);
}

}  // namespace fylo::transfer
