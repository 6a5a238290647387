// The gathering of editor lines into record text.
//
// Soft line ends carry nothing of the record: a layout drops them and wraps
// afresh. So when a text would not fit in kMaxEditedLength with them (a long
// record laid out with narrower margins than it was written with, say), it is
// written without them, and it is the record's own characters that stay.
#include "editor/gather.h"

#include <algorithm>
#include <limits>

#include "storage/record_text.h"

namespace fylo::editor {
namespace {

using storage::kHardLineEnd;
using storage::kSoftLineEnd;

class Output {
 public:
  // A null text only counts.
  Output(std::span<std::uint8_t> text, std::size_t limit, bool drop_soft)
      : text_(text), limit_(limit), drop_soft_(drop_soft) {}

  bool full() const { return length_ >= limit_; }
  // The first byte written.
  int first() const { return first_; }
  std::size_t length() const { return length_; }
  void put(std::uint8_t b) {
    if (drop_soft_ && b == kSoftLineEnd) return;
    put_byte(b);
  }
  // A byte that is not text, such as a margin in the prefix.
  void put_byte(std::uint8_t b) {
    if (full()) return;
    if (!text_.empty()) text_[length_] = b;
    if (length_ == 0) first_ = b;
    ++length_;
  }

 private:
  std::span<std::uint8_t> text_;
  std::size_t limit_;
  bool drop_soft_;
  std::size_t length_ = 0;
  int first_ = -1;
};

constexpr std::uint8_t kStoredLeftMarginZero = 0xFF;

void gather_into(Output& out, bool with_prefix, char mode, const LineBuffer& lines,
                 CursorPosition cursor, std::span<const std::uint8_t> insertion) {
  if (with_prefix) {
    out.put_byte(storage::kMarginPrefix);
    // A left margin of column 0 stored as 0 would end the text at its second
    // byte for everything that reads records up to their zero byte (VLR
    // files, signatures); any value above 70 reads back as 0.
    const int left = lines.margins.left;
    out.put_byte(left == 0 ? kStoredLeftMarginZero : static_cast<std::uint8_t>(left));
    out.put_byte(static_cast<std::uint8_t>(lines.margins.right));
  }
  for (int i = 0; i < kEditorLines && !lines.is_end_of_text(i); ++i) {
    const EditorLine& line = lines[i];
    if (i > 0 && line.starts_field()) {
      out.put(storage::kFieldSeparator);
      out.put(kHardLineEnd);
    }
    const int first = std::max(line.left_margin, 0);
    const int last = std::min(line.right_margin, kLineColumns - 1);
    // A cursor standing after the end of its line, or before its left
    // margin, is where the line's text ends or begins: a block or the
    // marker goes there, not into the next paragraph.
    int at = -1;
    if (i == cursor.line) {
      const int end = line.line_end();
      at = std::min(std::max(cursor.column, first), end >= 0 ? end : last);
    }
    for (int c = first; c <= last; ++c) {
      if (out.full()) return;
      if (c == at) {
        for (std::uint8_t b : insertion) out.put(b);
        if (mode == kGatherWithMarker) out.put(kCursorMarker);
      }
      const std::uint8_t b = line.text[c];
      if (b != 0) out.put(b);
      if (b == kHardLineEnd || b == kSoftLineEnd) break;
    }
  }
  for (std::uint8_t b : lines.overflow()) out.put(b);
}

// How the text will be written: whether its soft line ends must go to fit
// the limit, whether a margin prefix leads it, and its length then.
struct Plan {
  bool drop_soft = false;
  bool with_prefix = false;
  std::size_t length = 0;
};

Plan plan_gathering(const RecordForm& form, char mode, const LineBuffer& lines,
                    CursorPosition cursor, std::span<const std::uint8_t> insertion,
                    std::size_t limit) {
  // A text that begins with a 5 of its own keeps a prefix before it, or the
  // next layout would take that 5 and the two bytes after it for margins.
  const bool own_margins = lines.margins != file_margins_in_effect(form);
  Plan plan;
  for (bool drop_soft : {false, true}) {
    Output count({}, std::numeric_limits<std::size_t>::max(), drop_soft);
    gather_into(count, false, mode, lines, cursor, insertion);
    plan.drop_soft = drop_soft;
    plan.with_prefix = own_margins || count.first() == storage::kMarginPrefix;
    plan.length = count.length() + (plan.with_prefix ? storage::kMarginPrefixLength : 0);
    if (plan.length <= limit) break;
  }
  return plan;
}

// The bytes of a block up to its NUL.
std::span<const std::uint8_t> up_to_nul(std::span<const std::uint8_t> block) {
  std::size_t n = 0;
  while (n < block.size() && block[n] != storage::kTextEnd) ++n;
  return block.first(n);
}

}  // namespace

std::size_t gather_record(const RecordForm& form, char mode, std::span<std::uint8_t> text,
                          const LineBuffer& lines, CursorPosition cursor,
                          std::span<const std::uint8_t> insertion, std::size_t limit) {
  if (text.empty()) return 0;
  limit = std::min(limit, text.size() - 1);
  // A block gets only the room the record leaves within the longest text,
  // so that inserting it never pushes the record's own end off the text.
  insertion = up_to_nul(insertion);
  insertion = insertion.first(std::min(insertion.size(), insertion_room(form, lines, limit)));
  const Plan plan = plan_gathering(form, mode, lines, cursor, insertion, limit);
  Output out(text, limit, plan.drop_soft);
  gather_into(out, plan.with_prefix, mode, lines, cursor, insertion);
  text[out.length()] = storage::kTextEnd;
  return out.length();
}

std::size_t gathered_length(const RecordForm& form, const LineBuffer& lines, std::size_t limit) {
  return plan_gathering(form, kGatherWithoutMarker, lines, {}, {}, limit).length;
}

std::size_t insertion_room(const RecordForm& form, const LineBuffer& lines, std::size_t limit) {
  const std::size_t room = std::min(limit, kMaxEditedLength);
  const std::size_t own = gathered_length(form, lines, room);
  return room > own ? room - own : 0;
}

}  // namespace fylo::editor
