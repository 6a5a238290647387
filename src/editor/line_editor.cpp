// The line editor on the cursor's line.
#include "editor/line_editor.h"

#include <algorithm>
#include <iterator>

#include "console/messages.h"
#include "editor/number_field.h"
#include "storage/record_text.h"

namespace fylo::editor {
namespace {

using storage::kHardLineEnd;
using storage::kSoftLineEnd;
namespace key = console::key;
namespace result = line_result;

constexpr int kTabBlanks = 9;
constexpr int kMaxFixedWidth = 67;

bool is_line_end(std::uint8_t b) { return b == kSoftLineEnd || b == kHardLineEnd; }
bool is_digit(std::uint8_t b) { return b >= '0' && b <= '9'; }

}  // namespace

void KeyQueue::queue(std::initializer_list<int> codes) {
  for (auto it = std::rbegin(codes); it != std::rend(codes) && size_ < kCapacity; ++it)
    codes_[size_++] = *it;
}

bool next_word_fits(const LineBuffer& lines, int i) {
  if (i < 0 || i >= kLastLine) return false;
  const EditorLine& line = lines[i];
  const int end = line.line_end();
  if (end < 0 || line.text[end] != kSoftLineEnd) return false;
  const EditorLine& next = lines[i + 1];
  if (next.starts_field()) return false;
  const int from = std::max(next.left_margin, 0);
  if (std::none_of(next.text.begin() + from, next.text.end(), [](std::uint8_t b) { return b == 0; }))
    return false;
  int word = 0;
  for (int c = from; c < kLineColumns; ++c, ++word) {
    const std::uint8_t b = next.text[c];
    if (b == ' ' || b == 0 || is_line_end(b)) break;
  }
  return word < line.right_margin - end;
}

int LineEditor::edit_line() {
  start_line();
  for (;;) {
    const int r = handle_key(next_key());
    if (r != kGoOn) {
      leave_line(r);
      return r;
    }
  }
}

int LineEditor::next_key() { return queue_.empty() ? ed_.con().get_key() : queue_.pop(); }

bool LineEditor::next_line_starts_field() {
  const int i = ed_.state().line;
  return i < kLastLine && ed_.lines()[i + 1].starts_field();
}

// ---- Starting and leaving a line ----

void LineEditor::start_line() {
  EditorState& s = ed_.state();
  const RecordForm& form = ed_.form();
  EditorLine& l = line();
  left_ = std::max(l.left_margin, 0);
  right_ = std::min(l.right_margin, kLineColumns - 1);
  field_ = form.has_fields() && s.field >= 1 && s.field <= form.number_of_fields
               ? &form.fields[static_cast<std::size_t>(s.field)]
               : nullptr;
  remembered_mode_ = s.mode;
  mode_forced_ = false;

  const int end = l.line_end();
  if (end >= 0) {
    line_end_ = end;
  } else {
    // A line without a line end (the last the buffer held of a record too
    // long for it) gets one after its text, so that nothing on it is lost.
    int last = right_;
    while (last >= left_ && l.text[last] == 0) --last;
    line_end_ = std::min(last + 1, right_);
    l.text[line_end_] = kSoftLineEnd;
  }

  // A field's rules hold for a field of one line whose text keeps to them;
  // any other text (from a block, or stored so) is kept and edited as it is.
  const bool kind_masked = field_ && field_->kind == storage::field_kind::kMask;
  numeric_ = field_ && field_->kind == storage::field_kind::kNumber;
  const bool ruled = one_line_field() && (kind_masked ? fits_mask() : !numeric_ || holds_number());
  masked_ = kind_masked && ruled;
  width_ = ruled && field_ && field_->width >= 1 && field_->width <= kMaxFixedWidth ? field_->width : 0;
  limit_ = width_ ? kFieldsLeftMargin + width_ : right_;
  if (masked_) apply_mask();
  if (width_) show_field_end_mark();
  ed_.show_mode(s.mode);
  ed_.show_position(s.line, s.column);
  place();
}

bool LineEditor::one_line_field() {
  const LineBuffer& lines = ed_.lines();
  const int i = ed_.state().line;
  return lines[i].starts_field() &&
         (i == kLastLine || lines.is_end_of_text(i + 1) || lines[i + 1].starts_field());
}

std::span<const std::uint8_t> LineEditor::line_text() {
  return std::span<const std::uint8_t>(line().text).subspan(
      static_cast<std::size_t>(left_), static_cast<std::size_t>(std::max(line_end_ - left_, 0)));
}

bool LineEditor::holds_number() {
  const auto text = line_text();
  return std::all_of(text.begin(), text.end(), [](std::uint8_t b) { return b == ' ' || b == 0; }) ||
         is_number(text);
}

// The text stands where the mask has places for it and its literals.
bool LineEditor::fits_mask() {
  const auto text = line_text();
  for (std::size_t i = 0; i < text.size(); ++i) {
    const std::uint8_t m = i < kMaskPlaces ? static_cast<std::uint8_t>(field_->mask[i]) : 0;
    const std::uint8_t b = text[i];
    if (m < ' ') return false;
    if (b == ' ' || b == 0 || b == m || m == '?') continue;
    if (m != '#' || !is_digit(b)) return false;
  }
  return true;
}

// The mask's literals stand in their places, and its places keep what was
// typed there; the field ends where the mask does.
void LineEditor::apply_mask() {
  console::Console& con = ed_.con();
  EditorState& s = ed_.state();
  EditorLine& l = line();
  std::copy_n(field_->mask.begin(), kMaskPlaces, mask_.begin());
  int places = static_cast<int>(kMaskPlaces);
  for (int i = 0; i < static_cast<int>(kMaskPlaces); ++i)
    if (mask_[static_cast<std::size_t>(i)] < ' ') {
      places = i;
      break;
    }
  // The help row shows the places the field has, no more.
  con.set_cursor(console::kPromptRow, kMaskColumn);
  for (int i = 0; i < places; ++i) con.put_char(mask_[static_cast<std::size_t>(i)]);
  s.mode = mode::kOverstrike;
  mode_forced_ = true;
  for (int i = 0; i < places; ++i) {
    const std::uint8_t m = mask_[static_cast<std::size_t>(i)];
    std::uint8_t& cell = l.text[static_cast<std::size_t>(left_ + i)];
    if (m == '#' || m == '?') {
      if (cell < ' ') cell = ' ';
    } else {
      cell = m;
    }
    show(left_ + i);
  }
  const int end = left_ + places;
  std::fill(l.text.begin() + end, l.text.end(), std::uint8_t{0});
  l.text[static_cast<std::size_t>(end)] = kSoftLineEnd;
  show(end);
  line_end_ = end;
  width_ = places;
  limit_ = kFieldsLeftMargin + places;
}

void LineEditor::leave_line(int r) {
  EditorState& s = ed_.state();
  if (r == result::kExtended + key::kUp || r == result::kExtended + key::kDown || r == result::kMoved)
    s.relayout_pending = next_word_fits(ed_.lines(), s.line) ? 'Y' : 'N';
  if (width_) {
    show(limit_);  // the field-end mark goes; the line's own cell shows again
    if (masked_)
      console::write_text(ed_.con(), console::kPromptRow, kMaskColumn, ed_.con().colors.attr_reverse,
                          kMaskColumn + kMaskDisplayWidth - 1, "");
    if (numeric_) rewrite_number();
  }
  if (mode_forced_) s.mode = remembered_mode_;
  ed_.show_mode(s.mode);
}

// The number typed into a numeric field takes the field's own form, when it
// is a number and that form fits the field.
void LineEditor::rewrite_number() {
  const auto text = line_text();
  if (!is_number(text)) return;
  const std::string number = format_number(text, width_, field_->decimals);
  if (number.size() > static_cast<std::size_t>(width_)) return;
  EditorLine& l = line();
  std::fill(l.text.begin() + left_, l.text.end(), std::uint8_t{0});
  std::copy(number.begin(), number.end(), l.text.begin() + left_);
  line_end_ = left_ + static_cast<int>(number.size());
  l.text[static_cast<std::size_t>(line_end_)] = kSoftLineEnd;
  show_range(left_, limit_);
}

// ---- Keys ----

int LineEditor::handle_key(int k) {
  switch (k) {
    case 0:
      return handle_extended(next_key());
    case key::kEnter:
      return enter();
    case key::kEsc:
      return result::kEscape;
    case key::kCtrlEnter:
      if (fields()) return result::kNextField;
      queue_.queue({storage::kFieldSeparator, key::kEnter});
      return kGoOn;
    case key::kTab:
      for (int i = 0; i < kTabBlanks; ++i) queue_.queue({' '});
      return kGoOn;
    case key::kBackspace:
      return backspace();
    default:
      return type(static_cast<std::uint8_t>(k));
  }
}

int LineEditor::handle_extended(int scan) {
  EditorState& s = ed_.state();
  switch (scan) {
    case key::kLeft:
      return left();
    case key::kRight:
      if (s.column < right_ && s.column < kLineColumns - 1) ++s.column;
      if (s.relayout_pending == 'Y') return result::kMoved;
      break;
    case key::kHome:
      s.column = left_;
      break;
    case key::kEnd:
      s.column = std::min(line_end_, right_);
      break;
    case key::kIns:
      return insert_key();
    case key::kDel:
      return delete_key();
    case key::kF6:
      return type_attribute(ed_.context().bold, storage::kBoldOn, storage::kBoldOff);
    case key::kF8:
      return type_attribute(ed_.context().underline, storage::kUnderlineOn, storage::kUnderlineOff);
    case key::kF9:
      if (fields()) return result::kNextField;
      queue_.queue({storage::kFieldSeparator, key::kEnter});
      break;
    case key::kShiftTab:
      break;
    default:
      return result::kExtended + scan;
  }
  ed_.show_position(s.line, s.column);
  place();
  return kGoOn;
}

int LineEditor::left() {
  EditorState& s = ed_.state();
  if (s.column > line_end_) {
    s.column = line_end_;
  } else if (s.column > left_) {
    --s.column;
  } else if (!line().starts_field() && s.line > 0) {
    queue_.queue({0, key::kUp, 0, key::kEnd});
    return result::kRedo;
  }
  if (s.relayout_pending == 'Y') return result::kMoved;
  ed_.show_position(s.line, s.column);
  place();
  return kGoOn;
}

int LineEditor::backspace() {
  EditorState& s = ed_.state();
  if (s.column > left_) {
    queue_.queue({0, key::kLeft, 0, key::kDel});
  } else if (!line().starts_field() && s.line > 0) {
    // The line continues the paragraph above: the character before the
    // cursor is the last of that line, and the re-layout joins the lines.
    EditorLine& above = ed_.lines()[s.line - 1];
    const int end = above.line_end();
    if (end > std::max(above.left_margin, 0) && above.text[static_cast<std::size_t>(end)] == kSoftLineEnd) {
      above.text[static_cast<std::size_t>(end - 1)] = kSoftLineEnd;
      above.text[static_cast<std::size_t>(end)] = 0;
      return result::kJoin;
    }
    queue_.queue({0, key::kUp, 0, key::kEnd, 0, key::kDel});
    return result::kRedo;
  }
  return kGoOn;
}

int LineEditor::enter() {
  EditorState& s = ed_.state();
  if (fields() && width_) return result::kNextField;
  if (s.column > line_end_) s.column = line_end_;
  if (s.mode == mode::kOverstrike && s.column == line_end_) {
    line().text[static_cast<std::size_t>(line_end_)] = kHardLineEnd;
    show(line_end_);
  } else if (s.mode == mode::kInsert) {
    ed_.put_editor_char(s.row, s.column, kHardLineEnd, ed_.con().colors.attr_text, 0);
  }
  return result::kEnter;
}

int LineEditor::insert_key() {
  EditorState& s = ed_.state();
  if (masked_) return kGoOn;
  int r = kGoOn;
  if (s.mode == mode::kOverstrike) {
    s.mode = mode::kInsert;
  } else if (width_) {
    s.mode = mode::kOverstrike;
  } else {
    s.mode = mode::kLeavingInsert;
    r = result::kLeaveInsert;
  }
  ed_.show_mode(s.mode);
  place();
  return r;
}

int LineEditor::delete_key() {
  EditorState& s = ed_.state();
  if (masked_) return kGoOn;
  EditorLine& l = line();
  if (s.column > line_end_) s.column = line_end_;
  if (s.column == line_end_) {
    // A hard line end goes: the paragraph runs on into the next line.
    l.text[static_cast<std::size_t>(line_end_)] = kSoftLineEnd;
    show(line_end_);
    if (width_) show_field_end_mark();
    const LineBuffer& lines = ed_.lines();
    if (s.line < kLastLine && !lines.is_end_of_text(s.line + 1) && !lines[s.line + 1].starts_field())
      return result::kJoin;
  } else {
    std::copy(l.text.begin() + s.column + 1, l.text.begin() + line_end_ + 1, l.text.begin() + s.column);
    l.text[static_cast<std::size_t>(line_end_)] = 0;
    show_range(s.column, line_end_);
    --line_end_;
    if (width_)
      show_field_end_mark();
    else
      s.relayout_pending = 'Y';
  }
  place();
  return kGoOn;
}

int LineEditor::type_attribute(char& state, std::uint8_t on, std::uint8_t off) {
  const int r = type(state == 'Y' ? off : on);
  if (!refused_) state = state == 'Y' ? 'N' : 'Y';
  return r;
}

// ---- Typing ----

int LineEditor::type(std::uint8_t k) {
  refused_ = false;
  // The byte that carries the cursor through a re-layout cannot be text:
  // the layout would take it for the cursor and drop it. Nor can a field
  // separator in a file with fields, which would start a field of its own.
  const bool not_text = k == kCursorMarker || (k == storage::kFieldSeparator && fields());
  const bool not_numeric = numeric_ && !is_digit(k) && k != '.' && k != ' ';
  if (not_text || not_numeric || (numeric_ && width_ && !keeps_number(k))) return refuse();
  return ed_.state().mode == mode::kOverstrike ? type_overstriking(k) : type_inserting(k);
}

int LineEditor::refuse() {
  refused_ = true;
  ed_.con().beep();
  place();
  return kGoOn;
}

// Whether the field's text is still a number (or blank) with k typed where
// the cursor stands, in the way the mode types it.
bool LineEditor::keeps_number(std::uint8_t k) {
  const auto now = line_text();
  std::string text(now.begin(), now.end());
  const EditorState& s = ed_.state();
  std::size_t at = static_cast<std::size_t>(std::clamp(s.column - left_, 0, static_cast<int>(text.size())));
  const bool overstrike = s.mode == mode::kOverstrike || line_end_ >= limit_;
  if (overstrike) at = std::min(at, static_cast<std::size_t>(width_ - 1));
  if (overstrike && at < text.size())
    text[at] = static_cast<char>(k);
  else
    text.insert(at, 1, static_cast<char>(k));
  const auto typed = std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
  return text.find_first_not_of(' ') == std::string::npos || is_number(typed);
}

int LineEditor::clamp_in_field(int column) const {
  column = std::min(column, kLineColumns - 1);
  return width_ ? std::min(column, limit_ - 1) : column;
}

int LineEditor::type_inserting(std::uint8_t k) {
  EditorState& s = ed_.state();
  EditorLine& l = line();
  if (s.column > line_end_) s.column = width_ ? std::min(line_end_, limit_ - 1) : line_end_;
  if (line_end_ < limit_) {
    std::copy_backward(l.text.begin() + s.column, l.text.begin() + line_end_ + 1,
                       l.text.begin() + line_end_ + 2);
    l.text[static_cast<std::size_t>(s.column)] = k;
    ++line_end_;
    show_range(s.column, line_end_);
    s.column = clamp_in_field(s.column + 1);
    if (width_) show_field_end_mark();
    ed_.show_position(s.line, s.column);
    place();
    return kGoOn;
  }
  if (width_) {
    // A full field of fixed width is typed over until the cursor leaves it.
    s.mode = mode::kOverstrike;
    mode_forced_ = true;
    ed_.show_mode(s.mode);
    return type_overstriking(k);
  }
  saved_ = k;
  return s.column == limit_ ? result::kWrap : result::kSplit;
}

int LineEditor::type_overstriking(std::uint8_t k) {
  EditorState& s = ed_.state();
  EditorLine& l = line();
  if (s.column > line_end_) s.column = line_end_;
  if (s.column == line_end_ && !width_ &&
      (l.text[static_cast<std::size_t>(line_end_)] == kHardLineEnd || next_line_starts_field())) {
    // Typing over the end of a paragraph or a field adds to it.
    s.mode = mode::kInsert;
    ed_.show_mode(s.mode);
    return type_inserting(k);
  }
  if (width_) s.column = std::min(s.column, limit_ - 1);
  if (s.column == line_end_ && !width_) take_next_character();
  if (s.column == limit_) {
    saved_ = k;
    return result::kWrap;
  }
  if (s.column == line_end_) {
    l.text[static_cast<std::size_t>(line_end_ + 1)] = l.text[static_cast<std::size_t>(line_end_)];
    ++line_end_;
    show(line_end_);
  }
  if (masked_) {
    std::size_t p = static_cast<std::size_t>(s.column - left_);
    if (mask_[p] != '#' && mask_[p] != '?') {
      // A literal stands here: typed, it is stepped over; anything else
      // goes to the next place of the mask.
      if (k == mask_[p]) {
        s.column = clamp_in_field(s.column + 1);
        ed_.show_position(s.line, s.column);
        place();
        return kGoOn;
      }
      while (p < static_cast<std::size_t>(width_) && mask_[p] != '#' && mask_[p] != '?') ++p;
      if (p >= static_cast<std::size_t>(width_)) return refuse();
      s.column = left_ + static_cast<int>(p);
    }
    if (mask_[p] == '#' && !is_digit(k) && k != ' ') return refuse();
  }
  l.text[static_cast<std::size_t>(s.column)] = k;
  show(s.column);
  if (width_) show_field_end_mark();
  s.column = clamp_in_field(s.column + 1);
  ed_.show_position(s.line, s.column);
  place();
  return kGoOn;
}

// Overstrike at a soft line end types over the character after it, the
// first of the next line: it goes from there.
void LineEditor::take_next_character() {
  const EditorState& s = ed_.state();
  if (line().text[static_cast<std::size_t>(line_end_)] != kSoftLineEnd || s.line >= kLastLine) return;
  LineBuffer& lines = ed_.lines();
  EditorLine& next = lines[s.line + 1];
  if (lines.is_end_of_text(s.line + 1) || next.starts_field()) return;
  const int from = std::max(next.left_margin, 0);
  const std::uint8_t first = next.text[static_cast<std::size_t>(from)];
  if (first == 0 || is_line_end(first)) return;
  const int end = next.line_end();
  const int last = end >= 0 ? end : std::min(next.right_margin, kLineColumns - 1);
  std::copy(next.text.begin() + from + 1, next.text.begin() + last + 1, next.text.begin() + from);
  next.text[static_cast<std::size_t>(last)] = 0;
  if (s.row < kLastTextRow) ed_.draw_line(s.row + 1, s.line + 1);
}

// ---- Screen ----

void LineEditor::show(int column) {
  if (column < 0 || column >= kLineColumns) return;
  std::uint8_t b = line().text[static_cast<std::size_t>(column)];
  if (b == 0) b = ' ';
  ed_.put_editor_char(ed_.state().row, column, b, ed_.con().colors.attr_text, 0);
}

void LineEditor::show_range(int from, int to) {
  for (int c = from; c <= to; ++c) show(c);
}

void LineEditor::show_field_end_mark() {
  ed_.put_editor_char(ed_.state().row, limit_, kFieldEndMark, ed_.con().colors.attr_text, 0);
}

void LineEditor::place() { ed_.place_cursor(); }

}  // namespace fylo::editor
