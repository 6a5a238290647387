// The open-file list on rows 0-6 and choosing a file by its number.
#include <gtest/gtest.h>

#include <cstring>

#include "console/console.h"
#include "console/virtual_platform.h"
#include "files/file_selection.h"
#include "files/open_file_list.h"
#include "storage/storage_test_support.h"
#include "support/recording_platform.h"

namespace fylo::files {
namespace {

using namespace fylo::storage;

// The list and the file choosers run against a console whose platform records what is shown and
// supplies typed keys. Tests mark slots as open by filling their fields directly, with no file on
// disk, then compare screen rows, returned numbers or the count of key waits. Slots stay filled
// within a test, so later steps build on earlier ones, and keys must be queued before the call
// that reads them.
class OpenFileListTest : public storage::testing::StorageTest {
 protected:
  fylo::testing::RecordingPlatform platform;
  console::Console con{platform};

  void fill(int f, std::string_view name, int type, char index_status, int record_size, int fields,
            std::int32_t count) {
    FileSlot& s = files.slot(f);
    s.status = 'O';
    s.file_type = type;
    s.index_status = index_status;
    s.record_size = record_size;
    s.number_of_fields = fields;
    s.record_count = count;
    // Longer names are cut at kFileNameKept. Nothing is padded, so a slot filled twice needs a
    // name no shorter than its first.
    std::memcpy(s.file_name.data() + kFileNamePrefix, name.data(), std::min(name.size(), kFileNameKept));
  }
  std::string row(int r) {
    // Trailing blanks are dropped, so expected rows need no padding and a blank row compares equal
    // to "".
    std::string s = con.screen().row_text(r);
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
  }
};

TEST_F(OpenFileListTest, ShowsEveryKindOfFile) {
  fill(1, "CARDS.FYL", 0, 'S', 512, 3, 120);
  fill(2, "NOTES.FYL", 1, 'N', 100, 0, 7);
  fill(3, "LETTERS.TXT", 11, 'N', 1, 0, 5000);
  fill(5, "ABCDEFGHIJKLMNOPQRST.FYL", 13, 'S', 1, 0, 42);
  show_open_files(con, files);
  EXPECT_EQ(row(0), "     File               Type     Index    Record     Number of    Number of");
  EXPECT_EQ(row(1), "                                          Length      Fields       Records");
  EXPECT_EQ(row(2), " 1   CARDS.FYL          Fylo      Sig      512          3            120");
  // A type 1 file shows VLR in place of its record size of 100. The record count is blank here and
  // for file 3, both without an index.
  EXPECT_EQ(row(3), " 2   NOTES.FYL          Fylo      None     VLR          0");
  EXPECT_EQ(row(4), " 3   LETTERS.TXT        ASCII     None       1          0");
  EXPECT_EQ(row(5), " 4");
  // The name starts at column 5 and the type is written at column 24, so only the first 19 letters
  // of the long name survive in front of WP.
  EXPECT_EQ(row(6), " 5   ABCDEFGHIJKLMNOPQRSWP        Sig        1          0             42");
  EXPECT_EQ(row(7), "") << "the rest of the screen is not touched";
}

TEST_F(OpenFileListTest, NamesTypesOutsideTheTableByNumber) {
  fill(1, "ODD.FYL", 7, 'N', 64, 0, 0);
  show_open_files(con, files);
  // After a type shown by number the index text starts at column 28, where the named types have it
  // at 34.
  EXPECT_EQ(row(2).substr(24, 10), "7   None  ");
  fill(1, "ODD.FYL", 77, 'N', 64, 0, 0);
  // File f is drawn on row f + 1, so this redraws row 2 alone.
  show_file_line(con, files, 1);
  EXPECT_EQ(row(2).substr(24, 7), "Unknown");
}

TEST_F(OpenFileListTest, PrintsAFileNameAtTheCursor) {
  fill(4, "C:\\DATA\\CARDS.FYL", 0, 'N', 64, 0, 0);
  con.set_cursor(9, 3);
  print_file_name(con, files, 4);
  EXPECT_EQ(row(9), "   C:\\DATA\\CARDS.FYL");
}

TEST_F(OpenFileListTest, TellsWhichFilesAreOpen) {
  EXPECT_EQ(only_open_file(files), 0);
  EXPECT_EQ(first_open_file(files), 0);
  fill(3, "A", 0, 'N', 64, 0, 0);
  EXPECT_EQ(only_open_file(files), 3);
  EXPECT_EQ(first_open_file(files), 3);
  fill(5, "B", 0, 'N', 64, 0, 0);
  // -1 means several files are open, as distinct from 0 for none.
  EXPECT_EQ(only_open_file(files), -1);
  EXPECT_EQ(first_open_file(files), 3);
}

TEST_F(OpenFileListTest, ChoosesWithoutAskingWhenThereIsNothingToAsk) {
  EXPECT_EQ(choose_file(con, files, -1, "to be closed."), kEscape) << "no file open";
  fill(3, "A", 0, 'N', 64, 0, 0);
  EXPECT_EQ(choose_file(con, files, -1, "to be indexed"), 3);
  EXPECT_EQ(choose_file(con, files, 3, "to be indexed"), 3);
  // A number given by the caller is returned only if that file is open; 2 is closed, so the result
  // is the same as for Escape.
  EXPECT_EQ(choose_file(con, files, 2, "to be indexed"), kEscape);
  EXPECT_EQ(platform.key_waits(), 0);
}

TEST_F(OpenFileListTest, AsksForTheNumberUntilAnOpenFileIsTyped) {
  fill(3, "A", 0, 'N', 64, 0, 0);
  // 2 is a closed file, and 9 and x are no choice either, so the prompt stays until 3.
  platform.add_keys("29x3");
  EXPECT_EQ(choose_file(con, files, 6, "to be closed."), 3) << "6 always asks";
  EXPECT_EQ(platform.shown.front(), "File: 3|Enter number of file to be closed.");
  // With 3 and 5 both open, -1 no longer settles on a single file and has to ask.
  fill(5, "B", 0, 'N', 64, 0, 0);
  platform.add_keys("\r");
  EXPECT_EQ(choose_file(con, files, -1, "to be closed."), 3) << "Enter takes the first open file";
  platform.add_keys("2\x1b");
  EXPECT_EQ(choose_file(con, files, -1, "to be closed."), kEscape);
}

TEST_F(OpenFileListTest, PicksAnOpenFileOrZero) {
  fill(2, "A", 0, 'N', 64, 0, 0);
  platform.add_keys("\r");
  EXPECT_EQ(pick_open_file(con, files, true), 0);
  // Enter picks 1 and the next key 3, both closed, so only the final 2 is accepted. With true, as
  // above, Enter gave 0 instead.
  platform.add_keys("\r32");
  EXPECT_EQ(pick_open_file(con, files, false), 2) << "Enter offers 1, which is closed";
  platform.add_keys("\x1b");
  EXPECT_EQ(pick_open_file(con, files, false), kEscape);
}

}  // namespace
}  // namespace fylo::files
