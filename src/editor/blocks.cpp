// The block commands.
#include "editor/blocks.h"

#include <algorithm>
#include <string_view>

#include "console/messages.h"
#include "console/prompts.h"
#include "editor/editor_messages.h"
#include "editor/gather.h"
#include "storage/record_text.h"

namespace fylo::editor {
namespace {

constexpr std::string_view kBlockMenu =
    "1 Cut Block   2 Copy Block   3 Delete Block   4 Insert Block:   0";
constexpr std::string_view kDeleteQuestion = "Delete block? (Y/N) ";

enum BlockChoice { kLeave = 0, kCut = 1, kCopy = 2, kDelete = 3, kInsert = 4 };

bool before(CursorPosition a, CursorPosition b) {
  // Strict, so neither of two equal positions comes before the other: origin and cursor in one
  // place give an empty block.
  return a.line < b.line || (a.line == b.line && a.column < b.column);
}

// A block that did not go in whole is not cut without a word.
void report_insertion(console::Console& con, const BlockInsertion& insertion) {
  if (!insertion.cut() && !insertion.separators_left_out()) return;
  console::clear_message_area(con);
  con.set_cursor(console::kMessageRow, 0);
  if (insertion.cut())
    con.print_f(message::kBlockCut, static_cast<int>(insertion.length),
                static_cast<int>(insertion.offered));
  else
    con.print(message::kSeparatorsLeftOut);
  console::wait_for_enter_at(con, console::kPromptRow, 0, con.colors.attr_reverse);
}

void relayout_and_redraw(RecordEditor& editor) {
  editor.relayout();
  editor.draw_lines(editor.state().top_line, 0);
}

}  // namespace

BlockRange block_range(CursorPosition origin, CursorPosition cursor) {
  return before(cursor, origin) ? BlockRange{cursor, origin} : BlockRange{origin, cursor};
}

std::size_t copy_block(const LineBuffer& lines, BlockRange range, BlockStore& store) {
  std::size_t n = 0;
  for (int i = range.start.line; i <= range.end.line && i < kEditorLines && !lines.is_end_of_text(i); ++i) {
    const EditorLine& line = lines[i];
    const int from = std::max(i == range.start.line ? range.start.column : line.left_margin, line.left_margin);
    // A line end may stand in the right margin's column: it is the line's too.
    const int to = std::min(i == range.end.line ? range.end.column : line.right_margin + 1, kLineColumns);
    for (int c = std::max(from, 0); c < to; ++c) {
      const std::uint8_t b = line.text[static_cast<std::size_t>(c)];
      // A zero is an empty column. Skipping it joins the text on both sides; kept, it would make
      // stored() end there.
      if (b == 0) continue;
      if (n >= kMaxEditedLength) {
        store.text[n] = storage::kTextEnd;
        return n;
      }
      store.text[n++] = b;
      if (b == storage::kSoftLineEnd || b == storage::kHardLineEnd) break;
    }
  }
  store.text[n] = storage::kTextEnd;
  return n;
}

void clear_block(LineBuffer& lines, BlockRange range) {
  for (int i = range.start.line; i <= range.end.line && i < kEditorLines && !lines.is_end_of_text(i); ++i) {
    EditorLine& line = lines[i];
    const int from = std::clamp(i == range.start.line ? range.start.column : 0, 0, kLineColumns);
    // Unlike copy_block this takes no notice of the margins: a line in the middle of the block is
    // zeroed over its full width. The clamps keep the fill inside the line.
    const int to = std::clamp(i == range.end.line ? range.end.column : kLineColumns, 0, kLineColumns);
    if (from < to) std::fill(line.text.begin() + from, line.text.begin() + to, std::uint8_t{0});
  }
}

BlockInsertion fit_block(const RecordForm& form, const LineBuffer& lines, const BlockStore& store) {
  BlockInsertion insertion;
  for (std::uint8_t b : store.stored()) {
    ++insertion.offered;
    // In a file with fields a separator would start a field of its own.
    if (b != storage::kFieldSeparator || !form.has_fields()) insertion.bytes[insertion.usable++] = b;
  }
  // The room is applied after the separators are dropped, so they use none of it. Ten stored
  // bytes, two of them separators, in a file with fields and room for five give offered 10, usable
  // 8 and length 5: cut() and separators_left_out() both hold, and report_insertion then tells
  // only of the cut.
  insertion.length = std::min(insertion.usable, insertion_room(form, lines));
  return insertion;
}

void set_block_origin(RecordEditor& editor) {
  EditorState& s = editor.state();
  s.block_origin = s.cursor();
  console::Console& con = editor.con();
  con.set_cursor(console::kMessageRow, 0);
  con.print_f("Block origin  %d:%d", s.block_origin.line + 1, s.block_origin.column + 1);
}

void block_menu(RecordEditor& editor) {
  console::Console& con = editor.con();
  EditorState& s = editor.state();
  const BlockRange range = block_range(s.block_origin, s.cursor());
  console::show_message(con, kBlockMenu);
  con.put_char('\b');  // onto the 0
  const int choice = console::ask_key_in_range(con, '0', '4', 0, 0, '0', -1);
  switch (choice) {
    case kCut:
      // The copy has to come first: copy_block skips zeroed columns, so clearing before it would
      // leave the store empty.
      copy_block(editor.lines(), range, editor.context().blocks);
      clear_block(editor.lines(), range);
      relayout_and_redraw(editor);
      break;
    case kCopy:
      copy_block(editor.lines(), range, editor.context().blocks);
      break;
    case kDelete:
      con.set_cursor(console::kPromptRow, 0);
      con.print(kDeleteQuestion);
      if (console::ask_yes_no_default(con, 'N', 'D', 0) == 'Y') {
        // Deleted text does not go to the store, which keeps the block it had.
        clear_block(editor.lines(), range);
        relayout_and_redraw(editor);
      }
      break;
    case kInsert: {
      // Fitted before the gathering, while the lines still hold the text without the block, so the
      // room is what that text leaves. The store is not changed, and the same block can be
      // inserted again.
      const BlockInsertion insertion = fit_block(editor.form(), editor.lines(), editor.context().blocks);
      // The cursor stays where it was: at the start of the inserted text.
      editor.gather_work(insertion.text());
      editor.layout_work(-1);
      editor.draw_lines(s.top_line, 0);
      report_insertion(con, insertion);
      break;
    }
    default:  // 0 or Esc
      break;
  }
}

}  // namespace fylo::editor
