// Clearing and querying the lines of the line buffer.
#include "editor/line_buffer.h"

#include <algorithm>

namespace fylo::editor {

// Resets, marks and searches editor lines; clearing comes before marking, since it wipes the
// end-of-text mark that end_line looks for.
void EditorLine::clear(Margins m) {
  text.fill(0);
  field_start = 'N';
  end_of_text = 'N';
  left_margin = m.left;
  right_margin = m.right;
}

int EditorLine::line_end() const {
  const int last = std::min(right_margin, kLineColumns - 1);
  // The right margin's own column is searched too, because a full line keeps its line end there:
  // margins 0 and 78 give columns 0 to 78.
  for (int c = std::max(left_margin, 0); c <= last; ++c)
    if (text[c] == 10 || text[c] == 13) return c;
  return -1;
}

void LineBuffer::clear(Margins m) {
  for (EditorLine& line : lines_) line.clear(m);
  overflow_length_ = 0;
}

int LineBuffer::end_line() const {
  for (int i = 0; i < kEditorLines; ++i)
    if (lines_[i].is_end_of_text()) return i;
  return kEditorLines;
}

void LineBuffer::mark_end_of_text(int i) {
  lines_[i].text[0] = kEndOfTextMark;
  lines_[i].end_of_text = 'Y';
}

void LineBuffer::set_overflow(std::span<const std::uint8_t> tail) {
  // A tail longer than the array is cut to its size.
  overflow_length_ = std::min(tail.size(), overflow_.size());
  std::copy_n(tail.begin(), overflow_length_, overflow_.begin());
}

}  // namespace fylo::editor
