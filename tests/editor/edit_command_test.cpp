// The Edit command and the record prompts over a file slot of their own:
// a save that fails, the empty record of a file with fields, and the Goto
// and Form kinds of the prompt that other commands use.
#include "editor/edit_command.h"

#include <gtest/gtest.h>

#include "editor/found_record.h"
#include "editor/goto_record.h"
#include "editor/record_prompts.h"
#include "editor_fixture.h"

namespace fylo::editor {
namespace {

using namespace fylo::editor::testing;
using namespace fylo::console::keys;
using console::RunEnded;

struct EditCommandTest : EditorFixture {
  EditCommandTest() { slot.record_size = 512; }
};

TEST_F(EditCommandTest, ASaveThatFailsShowsTheTextAgain) {
  // The slot has no source file behind it: every write fails.
  platform.add_keys("\r" "typed text" + Esc + "E");
  EXPECT_THROW(edit_records(context, files, 1), RunEnded);
  EXPECT_EQ(text(23), "ERROR writing record: record not saved!  Press <Enter> to continue");
  platform.add_keys("\r");
  EXPECT_THROW(edit_records(context, files, 1), RunEnded);
}

TEST_F(EditCommandTest, AfterAFailedSaveTheEditorHoldsWhatWasTyped) {
  platform.add_keys("\r" "typed text" + Esc + "E" "\r");
  EXPECT_THROW(edit_records(context, files, 1), RunEnded);
  EXPECT_EQ(text(0), "typed text");
  EXPECT_EQ(text(23).substr(0, 17), "Block origin  1:1");
  EXPECT_EQ(buffer_text(), "typed text\n");
}

TEST_F(EditCommandTest, TheEmptyRecordOfAFileWithFieldsHasItsSeparators) {
  give_fields({"A", "B", "C"});
  load("left over");
  make_blank_record(files, 1);
  EXPECT_EQ(buffer_bytes(6), std::string("\x12\x12\x12\r\0o", 6));
  slot.number_of_fields = 0;
  load("kept");
  make_blank_record(files, 1);
  EXPECT_EQ(buffer_text(), "kept");
}

TEST_F(EditCommandTest, TheGotoAndFormPromptsOfferTheirDefaults) {
  struct {
    char kind;
    std::int32_t current;
    std::string prompt;
  } cases[] = {
      {record_prompt::kGoto, 0, "Goto Record: 0"},
      {record_prompt::kGoto, 5, "Goto Record: 5"},
      {record_prompt::kForm, 5, "Form Record: 1"},
      {record_prompt::kEdit, 0, "Edit Record: 1"},
  };
  for (const auto& c : cases) {
    std::int32_t current = c.current;
    EXPECT_THROW(prompt_record_number(con, files, 1, c.kind, current), RunEnded);
    EXPECT_EQ(text(23), c.prompt);
    EXPECT_EQ(text(24), "Records in file CARDS.FYL:  0");
  }
}

TEST_F(EditCommandTest, GotoLeftWithEscReadsNothing) {
  context.current_record = -1;  // a file read without record numbers
  platform.add_keys(Esc);
  FoundList list;
  EXPECT_EQ(goto_record(context, files, 1, display_form::kPage, list), -1);
  EXPECT_EQ(context.current_record, -1);
}

}  // namespace
}  // namespace fylo::editor
