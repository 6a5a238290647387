// The editor's screen model: drawing lines, moving the window, the top and
// bottom of the record, opening lines, re-layout and the status rows.
#include "editor/record_editor.h"

#include <gtest/gtest.h>

#include "editor_fixture.h"

namespace fylo::editor {
namespace {

using namespace fylo::editor::testing;
using console::RunEnded;

using RecordEditorTest = EditorFixture;

// The tests open a text in the fixture, call one editor operation and then compare three things:
// the characters on the model screen, the cursor state and the lines of the buffer. Text is drawn
// on rows 0 to 21, row 22 stays blank below it, and rows 23 and 24 carry status and messages. The
// state is handed out by reference, so a test places the cursor by writing to it, and row has to
// equal line minus top_line. When an operation waits for a key and none is queued, RunEnded is
// thrown, which lets a test look at the screen in the middle of a prompt.
TEST_F(RecordEditorTest, DrawsLineEndsAsTheyShow) {
  open("para\rwrapped words that go on past the right margin of this short record line here\x05");
  EXPECT_EQ(row(0).substr(0, 6), "para\x11 ");  // the paragraph mark, then nothing
  EXPECT_EQ(text(1), "wrapped words that go on past the right margin of this short record line");
  EXPECT_EQ(text(2), "here\x05");
  EXPECT_EQ(text(3), "");  // drawing stops at the end-of-text line
  open("x").draw_line(3, 1);
  EXPECT_EQ(row(3)[0], ' ');  // whose 5 shows blank
  EXPECT_EQ(con.screen().at(0, 0).attr, con.colors.attr_text);
  for (int r = 3; r <= 22; ++r) EXPECT_EQ(text(r), "") << r;
}

TEST_F(RecordEditorTest, DrawLinesBlanksTheRowsBelowTheText) {
  RecordEditor& ed = open(numbered_lines(30));
  ed.draw_lines(25, 0);
  EXPECT_EQ(ed.state().top_line, 25);
  EXPECT_EQ(text(0), "line 25\x11");
  EXPECT_EQ(text(4), "line 29\x11");
  EXPECT_EQ(text(5), "");  // the line after the last paragraph
  EXPECT_EQ(text(6), "");
  ed.draw_lines(0, 3);  // drawing lower down leaves the top line alone
  EXPECT_EQ(ed.state().top_line, 25);
  EXPECT_EQ(text(3), "line 0\x11");
  EXPECT_EQ(text(21), "line 18\x11");
  EXPECT_EQ(text(22), "");
}

TEST_F(RecordEditorTest, MovingPastTheWindowScrollsOneLine) {
  RecordEditor& ed = open(numbered_lines(40));
  const EditorState& s = ed.state();
  // The window shows 22 lines, so 21 moves reach its last row without scrolling and the next one
  // scrolls.
  for (int i = 0; i < 21; ++i) ed.move_line(Direction::Down);
  EXPECT_EQ((std::array{s.row, s.line, s.top_line}), (std::array{21, 21, 0}));
  ed.move_line(Direction::Down);
  EXPECT_EQ((std::array{s.row, s.line, s.top_line}), (std::array{21, 22, 1}));
  EXPECT_EQ(text(0), "line 1\x11");
  EXPECT_EQ(text(21), "line 22\x11");
  EXPECT_EQ(text(22), "");
  EXPECT_EQ(con.screen().cursor_row(), 21);

  // On the way back the cursor climbs to row 0 first, and the window follows one move later.
  for (int i = 0; i < 21; ++i) ed.move_line(Direction::Up);
  EXPECT_EQ((std::array{s.row, s.line, s.top_line}), (std::array{0, 1, 1}));
  ed.move_line(Direction::Up);
  EXPECT_EQ((std::array{s.row, s.line, s.top_line}), (std::array{0, 0, 0}));
  EXPECT_EQ(text(0), "line 0\x11");
  EXPECT_EQ(text(21), "line 21\x11");
  EXPECT_EQ(text(22), "");  // the window scrolls within rows 0-21
  ed.move_line(Direction::Up);  // nowhere to go
  EXPECT_EQ((std::array{s.row, s.line, s.top_line}), (std::array{0, 0, 0}));
}

TEST_F(RecordEditorTest, MovingOverFieldStartsCountsTheField) {
  give_fields({"Name", "Address", "City"});
  RecordEditor& ed = open("x\x12\ry1\ry2\x12\rz");
  const EditorState& s = ed.state();
  EXPECT_EQ(text(0), "Name      x");
  EXPECT_EQ(s.column, 10);
  // The lines are x, y1, y2 and z. The step from y1 to y2 stays inside field 2, so a move counts a
  // field only where a line starts one.
  const int fields_going_down[] = {2, 2, 3};
  for (int expected : fields_going_down) {
    ed.move_line(Direction::Down);
    EXPECT_EQ(s.field, expected);
  }
  // Going up, the count drops when the first line of a field is left: from z to y2, and from y1 to
  // x.
  const int fields_going_up[] = {2, 2, 1};
  for (int expected : fields_going_up) {
    ed.move_line(Direction::Up);
    EXPECT_EQ(s.field, expected);
  }
}

TEST_F(RecordEditorTest, GoesToTheBottomAndBackToTheTop) {
  RecordEditor& ed = open(numbered_lines(30) + "last words");
  const EditorState& s = ed.state();
  ed.go_to_bottom();
  // The last text line goes to row 21, so the top line is 30 - 21 = 9. Column 10 is just behind
  // the ten characters of "last words".
  EXPECT_EQ((std::array{s.line, s.top_line, s.row, s.column}), (std::array{30, 9, 21, 10}));
  EXPECT_EQ(text(0), "line 9\x11");
  EXPECT_EQ(text(21), "last words");
  ed.go_to_top();
  EXPECT_EQ((std::array{s.line, s.top_line, s.row, s.column, s.field}),
            (std::array{0, 0, 0, 0, 1}));
  EXPECT_EQ(text(0), "line 0\x11");
}

TEST_F(RecordEditorTest, BottomOfAFullBufferIsLine66) {
  give_fields({"Name", "Notes"});
  RecordEditor& ed = open("x\x12\r" + numbered_lines(80));
  // With no end-of-text line in the buffer, end_line() gives the number of lines, one more than
  // the last index 66.
  ASSERT_EQ(lines.end_line(), kEditorLines);
  ed.go_to_bottom();
  const EditorState& s = ed.state();
  EXPECT_EQ((std::array{s.line, s.top_line, s.row, s.field}), (std::array{66, 45, 21, 2}));
  EXPECT_EQ(text(21), "          line 65\x11");
  EXPECT_EQ(s.column, 17);
}

TEST_F(RecordEditorTest, OpenLineSplitsTheLineAtTheCursor) {
  RecordEditor& ed = open("first\rabcdef ghi\rlast");
  EditorState& s = ed.state();
  s.row = s.line = 1;
  s.column = 3;
  ASSERT_TRUE(ed.open_line());
  EXPECT_EQ(describe(lines),
            (std::vector<std::string>{"first|", "abc|", "def ghi|", "last~", "<end>"}));
  // The second half continues the field it was split from, so it must not be marked as a field
  // start.
  EXPECT_EQ(lines[2].field_start, 'N');
  EXPECT_EQ(text(1), "abc");  // the mark is the caller's to show
  EXPECT_EQ(text(2), "def ghi\x11");
  EXPECT_EQ(text(3), "last");
  EXPECT_EQ(text(22), "");
}

TEST_F(RecordEditorTest, OpenLineOnTheLastRowOnlyBlanksTheRestOfIt) {
  RecordEditor& ed = open(numbered_lines(30));
  EditorState& s = ed.state();
  s.row = s.line = 21;
  s.column = 4;
  ASSERT_TRUE(ed.open_line());
  EXPECT_EQ(describe(lines[21]), "line|");
  EXPECT_EQ(describe(lines[22]), " 21|");
  EXPECT_EQ(text(21), "line");
  EXPECT_EQ(text(22), "");
}

TEST_F(RecordEditorTest, OpenLineIsRefusedWhenLine66HoldsText) {
  RecordEditor& ed = open(numbered_lines(70));
  ASSERT_FALSE(lines.overflow().empty());
  // Neither the attempt cut short at the prompt nor the one answered with Enter may change a line.
  const auto before = describe(lines);
  ed.state().row = ed.state().line = 3;
  EXPECT_THROW(ed.open_line(), RunEnded);  // waiting for Enter
  EXPECT_EQ(text(23), "Not enough empty lines on this page!");
  EXPECT_EQ(row(24).substr(0, 26), "Press <Enter> to continue ");
  EXPECT_EQ(platform.bells(), 1);

  platform.add_keys("\r");
  EXPECT_FALSE(ed.open_line());
  EXPECT_EQ(describe(lines), before);
  EXPECT_EQ(text(23).substr(0, 17), "Block origin  1:1");  // the status rows again
}

TEST_F(RecordEditorTest, OpenLineNeedsTheLastLineFree) {
  // 66 lines of text and the end-of-text line on line 66: no line is free.
  RecordEditor& ed = open(numbered_lines(65) + "x");
  // Opening a line would push the end-of-text line out of the buffer, so the last line counts as
  // taken even though it holds no text.
  ASSERT_EQ(lines.end_line(), kLastLine);
  platform.add_keys("\r");
  EXPECT_FALSE(ed.open_line());
  EXPECT_EQ(lines.end_line(), kLastLine);
  // One line less, and there is room.
  RecordEditor& shorter = open(numbered_lines(64) + "x");
  EXPECT_TRUE(shorter.open_line());
  EXPECT_EQ(lines.end_line(), kLastLine);
}

TEST_F(RecordEditorTest, RelayoutKeepsTheCursorOnItsCharacter) {
  // The length 16 counts the zero byte of the left margin, at which the literal would otherwise
  // end. Ten characters fit a line, so "three" wraps after the eight of "one two ".
  RecordEditor& ed = open(std::string("\x05\x00\x0a" "one two three", 16));
  ASSERT_EQ(describe(lines), (std::vector<std::string>{"one two ~", "three~", "<end>"}));
  EditorState& s = ed.state();
  s.row = s.line = 1;
  s.column = 2;  // on the r of three
  // "two " deleted from the first line: three flows up behind "one ".
  for (int c = 4; c < 9; ++c) lines[0].text[c] = 0;
  // The line end has to move up with the deletion, because the text of a line reaches as far as
  // its end mark.
  lines[0].text[4] = '\n';
  ed.relayout();
  EXPECT_EQ(describe(lines), (std::vector<std::string>{"one three~", "<end>"}));
  // The r was in column 2 of "three" and now has the four characters of "one " before it, hence
  // column 6. The marker put into the gathered text carries the cursor across.
  EXPECT_EQ((std::array{s.line, s.column, s.row}), (std::array{0, 6, 0}));
  EXPECT_EQ(lines[0].text[6], 'r');
  // The record buffer holds the text with the marker, as the re-layout left it.
  EXPECT_EQ(buffer_bytes(16), std::string("\x05\xff\x0a" "one \nth\x03ree\n\0", 16))
      << "a left margin of 0 is stored as 255, never as a zero byte";
}

TEST_F(RecordEditorTest, RelayoutMovesTheWindowToTheCursor) {
  RecordEditor& ed = open(numbered_lines(50));
  EditorState& s = ed.state();
  // The cursor's line lies above the window, so the window is moved to start with it. The row is
  // worked out again from line and top_line and needs no setting here.
  s.top_line = 30;
  s.line = 2;
  s.column = 1;
  ed.relayout();
  EXPECT_EQ((std::array{s.top_line, s.row, s.line}), (std::array{2, 0, 2}));
  s.top_line = 0;
  s.line = 40;
  ed.relayout();
  EXPECT_EQ((std::array{s.top_line, s.row, s.line}), (std::array{19, 21, 40}));
}

TEST_F(RecordEditorTest, PutEditorCharShowsLineEndsAndPlacesTheCursor) {
  RecordEditor& ed = open("");
  struct {
    int row, column;
    std::uint8_t ch;
    int advance;
    std::uint8_t shown;
    int cursor_column;
  } cases[] = {
      {5, 10, 'x', 1, 'x', 11},
      {5, 11, 13, 0, 17, 11},   // a hard line end shows as the paragraph mark
      {5, 12, 10, 1, ' ', 13},  // a soft one as a blank
      {5, 13, 0, 2, 0, 15},     // 0 only places the cursor
  };
  for (const auto& c : cases) {
    // Parking the cursor elsewhere makes sure the position checked below was set by this call.
    con.set_cursor(0, 0);
    ed.put_editor_char(c.row, c.column, c.ch, 0x1E, c.advance);
    if (c.ch != 0) {
      EXPECT_EQ(con.screen().at(c.row, c.column).ch, c.shown);
      EXPECT_EQ(con.screen().at(c.row, c.column).attr, 0x1E);
    }
    EXPECT_EQ(con.screen().cursor_row(), c.row);
    EXPECT_EQ(con.screen().cursor_column(), c.cursor_column);
  }
  // Outside rows 0-22 or columns 0-79 nothing happens.
  con.set_cursor(1, 1);
  // Row 23 belongs to the status rows, which text must not overwrite.
  ed.put_editor_char(23, 0, 'x', 0x1E, 1);
  ed.put_editor_char(4, 80, 'x', 0x1E, 1);
  EXPECT_EQ(text(23), "");
  EXPECT_EQ(con.screen().cursor_row(), 1);
}

TEST_F(RecordEditorTest, StatusRowsShowWhereTheCursorIs) {
  RecordEditor& ed = open("abc");
  ed.state().block_origin = {11, 4};
  con.slow_display = 'N';
  ed.draw_status();
  ed.show_position(8, 41);
  ed.show_mode(mode::kOverstrike);
  EXPECT_EQ(text(23),
            "Block origin  12:5            CARDS.FYL           Rec  7     Line   9  Col  42");
  EXPECT_EQ(row(24).substr(0, 27), "<F1> Help   <Esc> End/Abort");
  EXPECT_EQ(row(24).substr(57, 4), "OVER");
  EXPECT_EQ(con.screen().at(24, 79).attr, con.colors.attr_reverse);
  EXPECT_EQ(con.screen().at(23, 66).attr, con.colors.attr_normal);
  EXPECT_EQ(con.slow_display, 'N');  // forced only while row 23 is written
  ed.show_position(65, 0);
  ed.show_mode(mode::kInsert);
  EXPECT_EQ(row(23).substr(61, 17), "Line  66  Col   1");
  // Insert mode is shown as four blanks, which also wipe out the OVER written before.
  EXPECT_EQ(row(24).substr(57, 4), "    ");
}

}  // namespace
}  // namespace fylo::editor
