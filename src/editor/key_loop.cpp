// The key loop: what the editor does with each result of the line editor.
#include "editor/key_loop.h"

#include <algorithm>
#include <array>
#include <optional>

#include "console/menu_bar.h"
#include "console/messages.h"
#include "console/prompts.h"
#include "editor/blocks.h"
#include "editor/editor_messages.h"
#include "editor/gather.h"
#include "editor/help_screens.h"
#include "editor/line_editor.h"
#include "editor/margins_dialog.h"
#include "storage/record_text.h"

namespace fylo::editor {
namespace {

namespace key = console::key;
namespace result = line_result;
using storage::kHardLineEnd;
using storage::kSoftLineEnd;

// Next field looks no further than this line, whatever the buffer holds.
constexpr int kLastFieldSearchLine = 59;

constexpr std::array<std::string_view, 4> kEndOfEditDescriptions{
    "End editing and save record ",
    "Save record and goto next record ",
    "Save record and goto previous record ",
    "Abort editing: do not save record ",
};
constexpr console::MenuTable kEndOfEditMenu{message::kEndOfEditOptions, kEndOfEditDescriptions};

// What the Alt-digit keys Alt-1 ... Alt-0, Alt-minus and Alt-= stand for.
constexpr std::array<int, 12> kAltDigitKeys{
    key::kF1, key::kShiftF1, key::kF5, 0, key::kCtrlF2, key::kCtrlF10,
    key::kShiftF10, key::kF10, key::kCtrlF4, key::kAltF4, 0, key::kF7,
};

class KeyLoop {
 public:
  explicit KeyLoop(RecordEditor& editor) : ed_(editor), s_(editor.state()), line_editor_(editor) {}

  char run();

 private:
  EditorLine& line() { return ed_.lines()[s_.line]; }
  void relayout_and_draw();
  std::optional<char> end_of_edit_menu();
  // The outcome, when the text fits the file; otherwise the user is told.
  std::optional<char> finish(char outcome);
  std::optional<char> command(int scan);
  void enter();
  void split();
  void wrap();
  void wrap_overstriking(std::uint8_t c);
  void next_field();
  void character_count();
  void print_record();

  RecordEditor& ed_;
  EditorState& s_;
  LineEditor line_editor_;
};

char KeyLoop::run() {
  for (;;) {
    s_.relayout_pending = 'N';
    ed_.show_position(s_.line, s_.column);
    const int r = line_editor_.edit_line();
    const bool pending = s_.relayout_pending == 'Y';
    s_.relayout_pending = 'N';
    std::optional<char> done;
    switch (r) {
      case result::kEscape:
        done = end_of_edit_menu();
        break;
      case result::kLeaveInsert:
        relayout_and_draw();
        s_.mode = mode::kOverstrike;
        break;
      case result::kEnter:
        enter();
        break;
      case result::kSplit:
        split();
        break;
      case result::kWrap:
        wrap();
        break;
      case result::kJoin:
        relayout_and_draw();
        break;
      case result::kRedo:
        break;
      default:  // moved, or an extended key
        if (pending) relayout_and_draw();
        if (r != result::kMoved) done = command(r - result::kExtended);
        break;
    }
    if (done) return *done;
  }
}

// After a re-layout the lines change from the cursor's paragraph on; the
// line above the cursor is drawn too, since a deletion can pull a word up
// into it.
void KeyLoop::relayout_and_draw() {
  const int top = s_.top_line;
  ed_.relayout();
  if (s_.top_line != top)
    ed_.draw_lines(s_.top_line, 0);
  else if (s_.row > 0)
    ed_.draw_lines(s_.line - 1, s_.row - 1);
  else
    ed_.draw_lines(s_.line, s_.row);
  ed_.place_cursor();
}

std::optional<char> KeyLoop::end_of_edit_menu() {
  const int choice = console::menu_bar(ed_.con(), kEndOfEditMenu, 0, console::kMessageRow, 0);
  std::optional<char> done;
  switch (choice) {
    case 'E':
      done = finish(outcome::kEnd);
      break;
    case 'N':
      done = finish(outcome::kNext);
      break;
    case 'P':
      done = finish(outcome::kPrevious);
      break;
    case 'A':
      return outcome::kAbort;
    default:
      break;
  }
  if (!done) ed_.draw_status();
  return done;
}

std::optional<char> KeyLoop::finish(char outcome) {
  const std::size_t length = ed_.text_length();
  const std::size_t most = ed_.form().max_characters;
  if (length <= most) return outcome;
  console::Console& con = ed_.con();
  console::clear_message_area(con);
  con.set_cursor(console::kMessageRow, 0);
  con.print_f(message::kRecordTooLong, static_cast<int>(length), static_cast<int>(most));
  console::wait_for_enter_at(con, console::kPromptRow, 0, con.colors.attr_reverse);
  ed_.draw_status();
  return std::nullopt;
}

std::optional<char> KeyLoop::command(int scan) {
  scan = map_alt_digit(scan);
  const LineBuffer& lines = ed_.lines();
  switch (scan) {
    case key::kF9:
      next_field();
      break;
    case key::kDown:
      if (s_.line < kLastLine && !lines.is_end_of_text(s_.line + 1) &&
          lines[s_.line + 1].text[static_cast<std::size_t>(std::max(lines[s_.line + 1].left_margin, 0))] != 0)
        ed_.move_line(Direction::Down);
      break;
    case key::kUp:
      if (s_.line > 0) ed_.move_line(Direction::Up);
      break;
    case key::kPgUp:
      ed_.go_to_top();
      break;
    case key::kPgDn:
      ed_.go_to_bottom();
      break;
    case key::kF1:
      show_editor_help(ed_.con());
      ed_.draw_status();
      break;
    case key::kF10:
    case key::kCtrlPgDn:
      return finish(outcome::kNext);
    case key::kCtrlPgUp:
      return finish(outcome::kPrevious);
    case key::kCtrlF1:
      character_count();
      break;
    case key::kShiftF7:
      print_record();
      break;
    case key::kShiftF8:
      margins_dialog(ed_);
      ed_.draw_status();
      ed_.go_to_top();
      break;
    case key::kAltF4:
      set_block_origin(ed_);
      ed_.draw_status();
      break;
    case key::kCtrlF4:
      block_menu(ed_);
      ed_.draw_status();
      break;
    default:
      break;
  }
  return std::nullopt;
}

void KeyLoop::enter() {
  console::Console& con = ed_.con();
  if (s_.mode != mode::kInsert) {
    // Over a paragraph's end Enter only marks it; it also takes the cursor
    // to the start of the next line, as it would in insert mode.
    const LineBuffer& lines = ed_.lines();
    if (s_.line < kLastLine && !lines.is_end_of_text(s_.line + 1)) {
      ed_.move_line(Direction::Down);
      s_.column = std::max(line().left_margin, 0);
      ed_.place_cursor();
    }
    return;
  }
  if (!ed_.open_line()) {
    ed_.draw_line(s_.row, s_.line);  // without the paragraph mark Enter showed
    ed_.place_cursor();
    return;
  }
  ed_.put_editor_char(s_.row, s_.column, kHardLineEnd, con.colors.attr_text, 0);
  // At the end of a full line the re-layout takes its last word down with
  // the paragraph end, so the line above the cursor changes too.
  relayout_and_draw();
  if (s_.line >= kLastLine) return;
  if (s_.row < kLastTextRow) {
    ++s_.row;
    ++s_.line;
  } else {
    ed_.move_line(Direction::Down);
  }
  s_.column = std::max(line().left_margin, 0);
  ed_.draw_line(s_.row, s_.line);
  ed_.place_cursor();
}

void KeyLoop::split() {
  if (!ed_.open_line()) return;
  const std::uint8_t attr = ed_.con().colors.attr_text;
  EditorLine& l = line();
  l.text[static_cast<std::size_t>(s_.column)] = line_editor_.saved_character();
  ed_.put_editor_char(s_.row, s_.column, line_editor_.saved_character(), attr, 1);
  l.text[static_cast<std::size_t>(s_.column + 1)] = kSoftLineEnd;
  ed_.put_editor_char(s_.row, s_.column + 1, kSoftLineEnd, attr, 0);
  ++s_.column;
  ed_.place_cursor();
}

// The typed character did not fit at the end of a full line: the line's
// last word goes down to the next line with the character after it.
void KeyLoop::wrap() {
  const std::uint8_t c = line_editor_.saved_character();
  if (s_.mode != mode::kInsert) {
    wrap_overstriking(c);
    return;
  }
  if (!ed_.open_line()) return;  // the line end now waits on the new line below
  console::Console& con = ed_.con();
  const std::uint8_t attr = con.colors.attr_text;
  EditorLine& full = line();
  EditorLine& below = ed_.lines()[s_.line + 1];
  const int left = std::max(full.left_margin, 0);
  const int column = s_.column;
  if (c == ' ' && column < file_margins_in_effect(ed_.form()).right) {
    // The record's own right margin is narrower than the file's: the blank
    // still stands at the end of the line.
    full.text[static_cast<std::size_t>(column)] = ' ';
    full.text[static_cast<std::size_t>(column + 1)] = kSoftLineEnd;
    ed_.put_editor_char(s_.row, column, ' ', attr, 1);
    ed_.put_editor_char(s_.row, column + 1, kSoftLineEnd, attr, 0);
    ed_.move_line(Direction::Down);
    s_.column = std::max(line().left_margin, 0);
    ed_.place_cursor();
    return;
  }
  const int below_left = std::max(below.left_margin, 0);
  const std::uint8_t line_end = below.text[static_cast<std::size_t>(below_left)];
  int blank = column - 1;
  while (blank >= left && full.text[static_cast<std::size_t>(blank)] != ' ') --blank;

  std::array<std::uint8_t, kLineColumns> moved{};
  std::size_t n = 0;
  if (blank >= left) {
    for (int k = blank + 1; k < column; ++k) moved[n++] = full.text[static_cast<std::size_t>(k)];
    std::fill(full.text.begin() + blank + 1, full.text.begin() + column + 1, std::uint8_t{0});
    full.text[static_cast<std::size_t>(blank + 1)] = kSoftLineEnd;
    con.scroll_window_up(console::Window{blank + 1, s_.row, console::kColumns - 1, s_.row}, 0, attr);
  } else {
    // One word fills the line: it is cut where it stands and goes on below.
    full.text[static_cast<std::size_t>(column)] = kSoftLineEnd;
    ed_.put_editor_char(s_.row, column, kSoftLineEnd, attr, 0);
  }
  moved[n++] = c;
  std::copy_n(moved.begin(), n, below.text.begin() + below_left);
  below.text[static_cast<std::size_t>(below_left) + n] = line_end;
  ed_.move_line(Direction::Down);
  s_.column = below_left + static_cast<int>(n);
  ed_.draw_line(s_.row, s_.line);
  ed_.place_cursor();
}

// In overstrike mode no line is opened: the character takes the place of the
// line end, and the paragraph is laid out again, so the word and the
// character go down and the following line's characters come after them.
void KeyLoop::wrap_overstriking(std::uint8_t c) {
  EditorLine& full = line();
  full.text[static_cast<std::size_t>(s_.column + 1)] = kSoftLineEnd;
  full.text[static_cast<std::size_t>(s_.column)] = c;
  relayout_and_draw();  // the cursor comes back on the character
  s_.column = std::min(s_.column + 1, kLineColumns - 1);
  ed_.show_position(s_.line, s_.column);
  ed_.place_cursor();
}

void KeyLoop::next_field() {
  const LineBuffer& lines = ed_.lines();
  for (int i = s_.line + 1; i <= kLastFieldSearchLine && !lines.is_end_of_text(i); ++i) {
    if (!lines[i].starts_field()) continue;
    while (s_.line < i) ed_.move_line(Direction::Down);
    s_.column = std::max(line().left_margin, 0);
    ed_.place_cursor();
    return;
  }
  ed_.go_to_top();
}

void KeyLoop::character_count() {
  console::Console& con = ed_.con();
  ed_.gather(kGatherWithoutMarker);
  const std::size_t n = ed_.text_length();
  console::clear_message_area(con);
  con.set_cursor(console::kMessageRow, 0);
  con.print_f(message::kCharacterCount, static_cast<int>(n), static_cast<int>(ed_.form().max_characters));
  console::wait_for_any_key_at(con, console::kPromptRow, 0, con.colors.attr_reverse);
  ed_.draw_status();
}

// Shift-F7: the record as it stands goes to printing, when printing is
// installed; otherwise the key does nothing.
void KeyLoop::print_record() {
  const CommandHooks* hooks = ed_.context().hooks;
  if (hooks == nullptr || !hooks->print_record) return;
  ed_.gather(kGatherWithoutMarker);
  const std::span<const std::uint8_t> record = ed_.record();
  const std::size_t stored = storage::text_length(record);
  const bool ended = stored > 0 && record[stored - 1] == storage::kTextEnd;
  hooks->print_record(ed_.context().file, record.first(ended ? stored - 1 : stored));
  ed_.draw_lines(s_.top_line, 0);
  ed_.draw_status();
}

}  // namespace

int map_alt_digit(int scan) {
  if (scan < key::kAlt1 || scan >= key::kAlt1 + static_cast<int>(kAltDigitKeys.size())) return scan;
  return kAltDigitKeys[static_cast<std::size_t>(scan - key::kAlt1)];
}

char run_key_loop(RecordEditor& editor) { return KeyLoop(editor).run(); }

}  // namespace fylo::editor
