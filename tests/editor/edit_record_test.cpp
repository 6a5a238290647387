// Entering and leaving the editor, and the files it refuses.
#include "editor/edit_record.h"

#include <gtest/gtest.h>

#include "console/messages.h"
#include "editor/check_editable.h"
#include "editor_fixture.h"

namespace fylo::editor {
namespace {

using namespace fylo::editor::testing;
using namespace fylo::console::keys;
using console::RunEnded;

using EditRecordTest = EditorFixture;

// The empty key script stops the editor at its first wait, so the checks see the screen as first
// drawn.
TEST_F(EditRecordTest, ShowsTheRecordAndTheStatusRows) {
  give_fields({"Name", "Address"});
  load("Ada Lovelace\x12\r12 St James's Square\rLondon");
  con.colors.attr_text = 0x1F;
  platform.set_shift_state(console::kCapsLockBit);
  // The keys run out at the editor's first key wait.
  EXPECT_THROW(edit_record(context, files, 1), RunEnded);

  EXPECT_EQ(text(0), "Name      Ada Lovelace");
  // \x11 shows where a paragraph ends inside a field. The first line has none because a field
  // separator ends it.
  EXPECT_EQ(text(1), "Address   12 St James's Square\x11");
  EXPECT_EQ(text(2), "          London");
  for (int r = 3; r <= 22; ++r) EXPECT_EQ(text(r), "") << r;
  EXPECT_EQ(con.screen().at(0, 0).attr, 0x1F);
  // The status row counts from 1 and the screen from 0: Col 11 is cursor column 10, the first one
  // behind the field names.
  EXPECT_EQ(text(23),
            "Block origin  1:1             CARDS.FYL           Rec  7     Line   1  Col  11");
  EXPECT_EQ(row(24).substr(0, 30), "<F1> Help   <Esc> End/Abort   ");
  EXPECT_EQ(row(24).substr(57, 4), "    ");  // insert mode
  EXPECT_EQ(con.screen().cursor_row(), 0);
  EXPECT_EQ(con.screen().cursor_column(), 10);
  EXPECT_EQ(row(24).substr(69, 4), "CAPS") << "the editor's key waits show the lock indicators";
  // The first run left by an exception and the one below returns normally; the indicators must be
  // off after both.
  EXPECT_FALSE(con.lock_indicators_shown()) << "and stop when the editor ends, on any way out";
  platform.add_keys(Esc + "A");
  EXPECT_EQ(edit_record(context, files, 1), outcome::kAbort);
  EXPECT_FALSE(con.lock_indicators_shown());
}

// A record with one field of three gets two separators from the layout. Gathering would also have
// put a line end after the text, so its absence shows that Abort skipped that step.
TEST_F(EditRecordTest, AbortLeavesTheTextAsTheLayoutLeftIt) {
  give_fields({"Name", "Address", "City"});
  load("x");
  platform.add_keys(Esc + "A");
  EXPECT_EQ(edit_record(context, files, 1), outcome::kAbort);
  // The layout gave the record the fields it lacked; nothing was gathered.
  EXPECT_EQ(buffer_text(), "x\x12\r\x12\r");
}

// The three keys are used up by the help, and the script runs out back in the editor, whose text
// and status rows must have been drawn again.
TEST_F(EditRecordTest, HelpGivesTheTextBackAsItWas) {
  load("some text\rto look at");
  platform.add_keys(F1 + F1 + Esc);
  EXPECT_THROW(edit_record(context, files, 1), RunEnded);
  EXPECT_EQ(text(0), "some text\x11");
  EXPECT_EQ(text(1), "to look at");
  EXPECT_EQ(text(23).substr(0, 17), "Block origin  1:1");
  EXPECT_EQ(text(24), "<F1> Help   <Esc> End/Abort");
}

// The index status matters for VLR files only: a fixed file passes with 'N', while a VLR file with
// 'N' is refused. Other types are refused whatever it is.
TEST_F(EditRecordTest, RefusesFilesItCannotWriteBack) {
  struct {
    int type;
    char index_status;
    std::string message;
  } cases[] = {
      {storage::file_type::kFixed, 'N', ""},
      {storage::file_type::kVlr, 'S', ""},
      {storage::file_type::kVlr, 'N', "You must reindex this file before editing!"},
      {storage::file_type::kAscii, 'S', "You cannot edit a non-Fylo file!"},
      {storage::file_type::kWordPerfect, 'N', "You cannot edit a non-Fylo file!"},
      {storage::file_type::kUnknown, 'N', "You cannot edit a non-Fylo file!"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    slot.file_type = c.type;
    slot.index_status = c.index_status;
    // A console without keys stops at the refusal's wait, which leaves the message on the screen
    // to be read.
    console::VirtualPlatform keys_out;
    console::Console waiting(keys_out);
    // An accepted file must return 1 without asking for a key, since there is none to give.
    if (c.message.empty()) {
      EXPECT_EQ(check_editable(waiting, slot, 1), 1);
      continue;
    }
    EXPECT_THROW(check_editable(waiting, slot, 1), RunEnded);
    EXPECT_EQ(waiting.screen().row_text(23).substr(0, c.message.size() + 1), c.message + " ");
    EXPECT_EQ(waiting.screen().row_text(24).substr(0, 26), "Press <Enter> to continue ");

    // Refused, the editor is not shown at all.
    platform.add_keys("\r");
    // Cleared first, so that rows 23 and 24 can be blank afterwards only if the refusal removed
    // its own message.
    console::clear_screen(con);
    EXPECT_EQ(edit_record(context, files, 1), outcome::kAbort);
    // The single Enter answered the refusal, and the editor did not wait for another key.
    EXPECT_EQ(platform.keys_left(), 0u);
    EXPECT_EQ(text(23), "");
    EXPECT_EQ(text(24), "");
  }
}

}  // namespace
}  // namespace fylo::editor
