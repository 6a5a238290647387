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
  // The first byte written, and the first that is not a soft line end.
  int first() const { return first_; }
  int first_hard() const { return first_hard_; }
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
    if (first_hard_ < 0 && b != kSoftLineEnd) first_hard_ = b;
    ++length_;
  }

 private:
  std::span<std::uint8_t> text_;
  std::size_t limit_;
  bool drop_soft_;
  std::size_t length_ = 0;
  int first_ = -1;
  int first_hard_ = -1;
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
    const int last = std::min(line.right_margin, kLineColumns - 1);
    for (int c = std::max(line.left_margin, 0); c <= last; ++c) {
      if (out.full()) return;
      if (i == cursor.line && c == cursor.column) {
        for (std::uint8_t b : insertion) {
          if (b == storage::kTextEnd) break;
          out.put(b);
        }
        if (mode == kGatherWithMarker) out.put(kCursorMarker);
      }
      const std::uint8_t b = line.text[c];
      if (b != 0) out.put(b);
      // The cursor's line is read on past its end, so that a cursor standing
      // after the line end still receives the block and the marker.
      if ((b == kHardLineEnd || b == kSoftLineEnd) && i != cursor.line) break;
    }
  }
  for (std::uint8_t b : lines.overflow()) out.put(b);
}

}  // namespace

std::size_t gather_record(const RecordForm& form, char mode, std::span<std::uint8_t> text,
                          const LineBuffer& lines, CursorPosition cursor,
                          std::span<const std::uint8_t> insertion) {
  if (text.empty()) return 0;
  const std::size_t limit = std::min(kMaxEditedLength, text.size() - 1);
  Output count({}, std::numeric_limits<std::size_t>::max(), false);
  gather_into(count, false, mode, lines, cursor, insertion);
  // A text that begins with a 5 of its own keeps a prefix before it, or the
  // next layout would take that 5 and the two bytes after it for margins.
  const bool own_margins = lines.margins != file_margins_in_effect(form);
  bool drop_soft = false;
  bool with_prefix = own_margins || count.first() == storage::kMarginPrefix;
  if (count.length() + (with_prefix ? storage::kMarginPrefixLength : 0) > limit) {
    drop_soft = true;
    with_prefix = own_margins || count.first_hard() == storage::kMarginPrefix;
  }
  Output out(text, limit, drop_soft);
  gather_into(out, with_prefix, mode, lines, cursor, insertion);
  text[out.length()] = storage::kTextEnd;
  return out.length();
}

}  // namespace fylo::editor
