// The hooks through which print and the Reference Manager reach the editor
// and the search: called where installed, and the keys unchanged without them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "edit_scenario.h"

namespace fylo::testing {
namespace {

using namespace fylo::console::keys;
using namespace edit_keys;

// Plays keystrokes through a complete editing run while small test functions stand in for printing
// and reference formatting. They are installed through the function passed to run and record their
// calls in local variables, which must outlive the run. One test installs nothing, to show the key
// is harmless then.
const std::string ShiftF7 = extended(90);

TEST(CommandHooks, PrintRecordGetsTheFileAndTheTextAsEdited) {
  EditingRun run("CARDS", CardForm{}, {"first"});
  int file = 0;
  std::string text;
  run.s.run(kPastTitle + open_indexed("CARDS") + "E" "1\r" "new " + ShiftF7,
            [&](app::Application& app) {
              app.hooks().print_record = [&](int f, std::span<const std::uint8_t> t) {
                file = f;
                text.assign(t.begin(), t.end());
              };
            });
  EXPECT_EQ(file, 1);
  // The text passed to the hook may contain soft line ends, which are not part of what was typed.
  std::erase(text, '\n');
  EXPECT_EQ(text, "new first");
  EXPECT_EQ(shown(run.s, 0), "new first") << "the record is shown again";
}

// The "x" lands right after "new ", so the key neither moved the cursor nor ended the edit.
TEST(CommandHooks, WithoutPrintingShiftF7DoesNothing) {
  EditingRun run("CARDS", CardForm{}, {"first"});
  run.edit("new " + ShiftF7 + "x" + kEnd);
  EXPECT_EQ(run.saved(), "new xfirst");
}

TEST(CommandHooks, TheBrowserHasEachRecordItShowsFormatted) {
  EditingRun run("CARDS", CardForm{}, {"one", "two"});
  std::vector<int> formatted;
  run.s.run(kPastTitle + open_indexed("CARDS") + "S" + F2 + "S",
            [&](app::Application& app) {
              app.hooks().format_reference = [&](int f) {
                formatted.push_back(f);
                auto buffer = app.files().record_buffer();
                buffer[0] = '#';
              };
            });
  // Both calls concern file 1, one for each record shown.
  EXPECT_EQ(formatted, (std::vector<int>{1, 1}));
  EXPECT_EQ(shown(run.s, 2), "#wo") << "shown as formatted";
}

}  // namespace
}  // namespace fylo::testing
