// The record editor's screen model for one record: the editor state over the
// line buffer, the window of 22 rows onto its lines, the cursor's moves
// between lines, the opening of a new line and the status rows. The key loop
// drives it; edit_record sets it up and takes the text back.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "console/console.h"
#include "editor/block_store.h"
#include "editor/line_buffer.h"
#include "editor/line_drawing.h"
#include "editor/record_form.h"
#include "editor/command_hooks.h"
#include "storage/file_slot.h"

namespace fylo::editor {

namespace mode {
inline constexpr char kInsert = 'I';
inline constexpr char kOverstrike = 'O';
inline constexpr char kLeavingInsert = 'L';
}  // namespace mode

enum class Direction { Up, Down };

struct EditorState {
  int row = 0;     // screen row of the cursor, 0-21: always line - top_line
  int line = 0;    // 0-66
  int column = 0;  // 0-79
  int top_line = 0;  // the line on row 0; rows 0-21 show top_line to top_line + 21
  int field = 1;  // the current field, 1 for the first
  char mode = mode::kInsert;
  CursorPosition block_origin;
  char relayout_pending = 'N';
  CursorPosition cursor() const { return {line, column}; }
};

// What one call of the editor works with; the application owns it all and
// keeps it for the whole run.
struct EditorContext {
  console::Console& con;
  LineBuffer& lines;
  BlockStore& blocks;
  // The record being edited or browsed, shown on the status row; negative
  // while a search reads a file without record numbers.
  std::int32_t current_record = 0;
  // Which attribute code F6 and F8 type next: 'Y' once the "on" code was typed.
  char bold = 'N';
  char underline = 'N';
  // The features above the editor that the application installed; null
  // when none are.
  const CommandHooks* hooks = nullptr;
  // The file of the record being edited.
  int file = 0;
};

class RecordEditor {
 public:
  RecordEditor(EditorContext& context, const storage::FileSlot& slot,
               std::span<std::uint8_t> record);

  console::Console& con() { return ctx_.con; }
  LineBuffer& lines() { return ctx_.lines; }
  const RecordForm& form() const { return form_; }
  std::span<std::uint8_t> record() { return record_; }
  EditorState& state() { return state_; }
  const EditorState& state() const { return state_; }

  const storage::FileSlot& slot() const { return slot_; }
  EditorContext& context() { return ctx_; }

  // Gathers the lines into the record buffer (with the marker in mode 'C'),
  // as much of the text as the file can store.
  std::size_t gather(char mode);
  // The length of the whole text as a save would store it; above
  // form().max_characters when it does not fit.
  std::size_t text_length() const;
  // Gathers the lines with the cursor marker (and a block's text inserted
  // before it, as far as insertion_room allows) into the editor's own work
  // text, nothing else cut however long the text has grown.
  void gather_work(std::span<const std::uint8_t> insertion = {});
  // Lays the work text out with the margin choice and returns where its
  // cursor marker went; the record buffer receives the text as laid out.
  CursorPosition layout_work(int margin_choice);
  // Reflows the record; the cursor keeps its place in the text and the
  // window follows it.
  void relayout();

  void draw_line(int row, int line);
  void draw_lines(int first_line, int first_row);
  void place_cursor() { ctx_.con.set_cursor(state_.row, state_.column); }
  // One line up or down, scrolling the window at its edges. Callers decide
  // whether the move is allowed.
  void move_line(Direction d);
  void go_to_top();
  void go_to_bottom();
  // Splits the cursor's line at the cursor, opening a line below it; false
  // (after telling the user) when the buffer has no free line left.
  bool open_line();
  // Shows one character of a line at (row, column) and leaves the cursor
  // advance columns further on.
  void put_editor_char(int row, int column, std::uint8_t ch, std::uint8_t attr, int advance);

  void draw_status();
  void show_position(int line, int column);
  void show_mode(char mode);

 private:
  EditorContext& ctx_;
  const storage::FileSlot& slot_;
  RecordForm form_;
  std::span<std::uint8_t> record_;
  EditorState state_;
  std::array<std::uint8_t, kWorkTextSize> work_{};
};

}  // namespace fylo::editor
