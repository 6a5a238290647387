// Each storage text shown where the system shows it, and nothing for ok.
#include <gtest/gtest.h>

#include <string>

#include "console/console.h"
#include "console/virtual_platform.h"
#include "files/files_messages.h"
#include "files/show_failure.h"
#include "storage/storage_messages.h"

namespace fylo::files {
namespace {

using storage::Failure;
using storage::Status;

// Every text is shown on a fresh console, so neither its row nor the count of waits carries over
// from the one before. No key is queued, so the wait for Enter ends in RunEnded, which the test
// expects before it looks at the screen. Statuses without a text must return normally and leave
// the keyboard alone.
TEST(ShowFailure, EachTextOnItsRowThenAWaitForEnter) {
  struct {
    std::string_view text;
    int row;
  } cases[] = {
      {storage::message::kRecordNotSaved, 23},        {storage::message::kRecordUnreadable, 23},
      {storage::message::kIndexHeaderIncorrect, 23},  {storage::message::kSourceHeaderNotStored, 24},
      {storage::message::kIndexHeaderNotStored, 24},  {message::kCreationFailed, 24},
      {message::kFilePresent, 23},                    {message::kFileInUse, 23},
  };
  for (const auto& c : cases) {
    console::VirtualPlatform platform;
    console::Console con(platform);
    EXPECT_THROW(show_failure(con, Status(Failure::kWrite, c.text)), console::RunEnded) << c.text;
    // Only as many characters as the text has are compared, so whatever follows it on the row does
    // not matter.
    EXPECT_EQ(con.screen().row_text(c.row).substr(0, c.text.size()), c.text);
    EXPECT_EQ(platform.key_waits(), 1) << c.text;
  }
}

TEST(ShowFailure, NothingForOkOrAFailureWithoutText) {
  console::VirtualPlatform platform;
  console::Console con(platform);
  show_failure(con, Status{});
  show_failure(con, Status(Failure::kOpen, {}));
  // Both calls share one platform, so a zero here covers them both.
  EXPECT_EQ(platform.key_waits(), 0);
}

}  // namespace
}  // namespace fylo::files
