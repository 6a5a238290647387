// The layout of a record text into editor lines.
#include "editor/layout.h"

#include <algorithm>
#include <array>

#include "storage/record_text.h"

namespace fylo::editor {
namespace {

using storage::kFieldSeparator;
using storage::kHardLineEnd;
using storage::kSoftLineEnd;
using storage::kTextEnd;

class Layout {
 public:
  Layout(const RecordForm& form, std::span<std::uint8_t> text, LineBuffer& lines)
      : form_(form), text_(text), lines_(lines) {}

  CursorPosition run(int margin_choice);

 private:
  std::uint8_t at(std::size_t p) const { return p < text_.size() ? text_[p] : kTextEnd; }
  EditorLine& line() { return lines_[line_]; }
  void start_field(int k);
  // Moves to the next line; false when there is none (the buffer is full).
  bool next_line();
  bool wrap();
  bool append_separator(std::size_t p);
  void keep_overflow(std::size_t p);

  const RecordForm& form_;
  std::span<std::uint8_t> text_;
  LineBuffer& lines_;
  Margins m_;
  int line_ = 0;
  int column_ = 0;
  CursorPosition found_;
};

void Layout::start_field(int k) {
  line().field_start = 'Y';
  std::copy(form_.names[k].begin(), form_.names[k].end(), line().text.begin());
}

bool Layout::next_line() {
  if (line_ + 1 >= kEditorLines) return false;
  ++line_;
  column_ = m_.left;
  return true;
}

// The column has reached the right margin: the last word goes to the next
// line, or, with no blank to break at, the line is cut where it stands.
bool Layout::wrap() {
  if (line_ + 1 >= kEditorLines) return false;
  EditorLine& full = line();
  EditorLine& below = lines_[line_ + 1];
  int blank = -1;
  for (int c = std::min(m_.right, kLineColumns) - 1; c >= m_.left; --c)
    if (full.text[c] == ' ') {
      blank = c;
      break;
    }
  if (blank < 0) {
    full.text[column_] = kSoftLineEnd;
    next_line();
    return true;
  }
  int to = m_.left;
  for (int c = blank + 1; c < m_.right; ++c, ++to) {
    below.text[to] = full.text[c];
    full.text[c] = 0;
  }
  full.text[blank + 1] = kSoftLineEnd;
  // The cursor keeps its place in the text when its word moves down.
  if (found_.line == line_ && found_.column > blank) {
    found_.line = line_ + 1;
    found_.column = m_.left + (found_.column - (blank + 1));
  }
  ++line_;
  column_ = to;
  return true;
}

// The NUL of a record short of fields becomes 18, 13 and a new NUL.
bool Layout::append_separator(std::size_t p) {
  if (p + 2 >= text_.size()) return false;
  text_[p] = kFieldSeparator;
  text_[p + 1] = kHardLineEnd;
  text_[p + 2] = kTextEnd;
  return true;
}

// Keeps the text from p on for the gathering. Its soft line ends go, as the
// layout would drop them: they only marked where older lines were wrapped.
// The cursor marker goes too, or the gathering would store it in the record:
// a cursor pushed past the last line stands where the lines end.
void Layout::keep_overflow(std::size_t p) {
  std::array<std::uint8_t, kWorkTextSize> tail{};
  std::size_t n = 0;
  for (; p < text_.size() && text_[p] != kTextEnd && n < tail.size(); ++p) {
    if (text_[p] == kCursorMarker)
      found_ = CursorPosition{line_, std::min(column_, m_.right)};
    else if (text_[p] != kSoftLineEnd)
      tail[n++] = text_[p];
  }
  lines_.set_overflow(std::span(tail).first(n));
}

CursorPosition Layout::run(int margin_choice) {
  const bool prefixed = at(0) == storage::kMarginPrefix;
  if (margin_choice >= 0)
    m_ = prefixed ? Margins{at(1), at(2)} : form_.file_margins;
  else
    m_ = lines_.margins;
  m_ = apply_margin_rules(m_, form_.number_of_fields);
  lines_.clear(m_);
  lines_.margins = m_;
  found_ = CursorPosition{0, m_.left};
  line_ = 0;
  column_ = m_.left;

  const int n = form_.number_of_fields;
  int fields_seen = 0;
  if (n > 0) {
    start_field(1);
    fields_seen = 1;
  }
  std::size_t p = prefixed ? storage::kMarginPrefixLength : 0;
  for (;;) {
    std::uint8_t c = at(p);
    std::size_t next = p + 1;
    if (column_ >= m_.right && !wrap()) {
      keep_overflow(p);
      break;
    }
    if (c == kTextEnd) {
      if (fields_seen >= n) {
        line().text[column_] = kSoftLineEnd;
        if (line_ + 1 < kEditorLines) lines_.mark_end_of_text(line_ + 1);
        break;
      }
      // Without room for the separator in the text the field is laid out
      // all the same, and the NUL is read again for the next one.
      if (append_separator(p))
        next = p + 2;
      else
        next = p;
      c = kFieldSeparator;
    } else if (c == kFieldSeparator && n > 0 && at(p + 1) == kHardLineEnd) {
      next = p + 2;
    }
    if (c == kSoftLineEnd) {
      // ignored: the layout wraps afresh
    } else if (c == kCursorMarker) {
      found_ = CursorPosition{line_, column_};
    } else if (c == kFieldSeparator && n > 0) {
      // A separator beyond the last field is dropped: its text joins the last field.
      if (++fields_seen <= n) {
        line().text[column_] = kSoftLineEnd;
        if (!next_line()) {
          keep_overflow(p);  // the separator opens the overflow tail
          break;
        }
        start_field(fields_seen);
      }
    } else if (c == kHardLineEnd) {
      line().text[column_] = kHardLineEnd;
      if (!next_line()) {
        keep_overflow(p + 1);
        break;
      }
    } else {
      line().text[column_++] = c;
    }
    p = next;
  }
  return found_;
}

}  // namespace

CursorPosition layout_record(const RecordForm& form, std::span<std::uint8_t> text,
                             LineBuffer& lines, int margin_choice) {
  return Layout(form, text, lines).run(margin_choice);
}

}  // namespace fylo::editor
