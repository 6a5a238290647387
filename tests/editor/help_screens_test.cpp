// The search help and the editor's two help pages.
#include "editor/help_screens.h"

#include <gtest/gtest.h>

#include "console/messages.h"
#include "console/virtual_platform.h"

namespace fylo::editor {
namespace {

using namespace fylo::console::keys;
using console::RunEnded;

// Shows the search help and the editor's help pages on a virtual console fed with prepared keys.
// When the keys run out the platform throws RunEnded, which leaves the screen as it was while the
// help waited, so a test can read a page that is still open. With enough keys the call returns,
// and the tests check what it leaves behind.
struct Help : ::testing::Test {
  console::VirtualPlatform platform;
  console::Console con{platform};
  std::string row(int r) const { return con.screen().row_text(r); }
  std::string text(int r) const {
    std::string s = row(r);
    s.erase(s.find_last_not_of(' ') + 1);
    return s;
  }
  // A work area of many colours and characters, and the cursor in it.
  void fill_work_area() {
    // Each row starts in its own column with its own colour and number, so a row put back in the
    // wrong place, or without its attributes, does not compare equal.
    for (int r = 0; r <= 22; ++r)
      console::write_text(con, r, r, static_cast<std::uint8_t>(r + 1), 79,
                          "row " + std::to_string(r) + " \x11\xB0");
    con.set_cursor(7, 33);
  }
};

struct ShownRow {
  int row;
  std::string text;
};

TEST_F(Help, SearchHelpWaitsForAnyKeyAndClears) {
  // No key is queued, so the call stops at its wait with the help still on the screen.
  EXPECT_THROW(show_search_help(con), RunEnded);
  const ShownRow expected[] = {
      {0, "Type search key(s) and press enter to begin search."},
      {1, ""},
      {6, "Type a key on a field line to specify that the key must be in that field"},
      {13, "   Address    philadelphia|baltimore"},
      {15, "All John Smiths who live in Philadelphia or Baltimore will be found."},
      {24, "Press any key to continue"},
  };
  for (const ShownRow& e : expected) EXPECT_EQ(text(e.row), e.text) << e.row;
  EXPECT_EQ(con.screen().at(24, 0).attr, con.colors.attr_text_reverse);

  // The help from the first call is still showing; this second call gets its key, returns, and
  // must leave all 25 rows blank.
  platform.add_keys("x");
  show_search_help(con);
  for (int r = 0; r < 25; ++r) EXPECT_EQ(text(r), "") << r;
}

TEST_F(Help, EditorHelpFirstPage) {
  platform.add_keys(F2 + "x" + Down);  // F2 and every other key do nothing here
  EXPECT_THROW(show_editor_help(con), RunEnded);
  const ShownRow expected[] = {
      {0, "        Character count      CTRL F1      F2  CTRL"},
      {3, "        Help                      F1      F2"},
      {4, ""},
      {5, "                             CTRL F3      F4  CTRL      Copy/Move/Erase"},
      {6, "                              ALT F3      F4  ALT       Block"},
      {13, "                                  F5      F6            Bold"},
      {17, "        Print Record          SHF F7      F8  SHF       Margins"},
      {18, "                                  F7      F8            Underline"},
      {22, "                              SHF F9      F10 SHF"},
      {23, "        Next field                F9      F10           Save Record"},
      {24, "Press <F1> for more commands or <Esc> to continue."},
  };
  for (const ShownRow& e : expected) EXPECT_EQ(text(e.row), e.text) << e.row;
  // The untrimmed row is compared here, in columns 8 to 50 only, so the blank after the last CTRL
  // counts.
  EXPECT_EQ(row(10).substr(8, 43), "                     CTRL F5      F6  CTRL ");
  // The last column has the colour too: the prompt's bar runs to the edge of the screen.
  EXPECT_EQ(con.screen().at(24, 79).attr, con.colors.attr_reverse);
  EXPECT_FALSE(con.screen().cursor_visible());
}

TEST_F(Help, EditorHelpSecondPageLeavesOnlyAtEsc) {
  // The first F1 turns to the second page; there a second F1 and a letter do nothing, and the wait
  // goes on until the keys run out.
  platform.add_keys(F1 + F1 + "q");
  EXPECT_THROW(show_editor_help(con), RunEnded);
  const ShownRow expected[] = {
      {0, "        Home           Go to start of line"},
      {4, "        <Ctrl> PgUp    Save record and go to previous record"},
      {6, "        <Ctrl-Enter>   Next field"},
      {7, ""},
      {24, "Press <Esc> to continue."},
  };
  for (const ShownRow& e : expected) EXPECT_EQ(text(e.row), e.text) << e.row;
}

TEST_F(Help, EditorHelpGivesTheWorkAreaAndCursorBack) {
  // Leaves from the first page, from the second, and from the second after keys that must be
  // ignored, among them the extended code with the number of Esc.
  const std::string exits[] = {Esc, F1 + Esc, F2 + F1 + extended(console::key::kEsc) + Esc};
  for (const std::string& keys : exits) {
    SCOPED_TRACE(keys.size());
    fill_work_area();
    console::write_text(con, 23, 0, 0x4E, 79, "message row");
    console::ScreenBuffer before = con.screen();
    platform.add_keys(keys);
    show_editor_help(con);
    // Nothing may be left over: had the extended code closed the help, the plain Esc after it
    // would still be queued.
    EXPECT_EQ(platform.keys_left(), 0u);
    // Only rows 0 to 22 come back as they were. Rows 23 and 24 end blank, so the message written
    // before the call is gone.
    for (int r = 0; r <= 22; ++r)
      for (int c = 0; c < 80; ++c)
        ASSERT_EQ(con.screen().at(r, c), before.at(r, c)) << r << "," << c;
    EXPECT_EQ(con.screen().cursor_row(), 7);
    EXPECT_EQ(con.screen().cursor_column(), 33);
    EXPECT_EQ(text(23), "");
    EXPECT_EQ(text(24), "");
  }
}

}  // namespace
}  // namespace fylo::editor
