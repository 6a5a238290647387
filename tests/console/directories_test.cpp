// Directories through typed paths: change, make, remove, list, free space,
// and removing only regular files.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "console/file_system.h"
#include "support/temp_dir.h"

namespace fylo::console {
namespace {

using fylo::testing::TempDir;

// Runs FileSystem against a real temporary directory that is filled afresh for each test. Typed
// paths may use either slash, a drive letter and any case, and must resolve to the entries as they
// are spelled on disk. Changes of directory are kept in the FileSystem and affect later names, so
// the order of calls within a test matters. Operations report 0 or an errno value, and the tests
// often check the disk as well.
std::vector<std::string> names(const DirectoryListing& listing) {
  std::vector<std::string> out;
  for (const DirectoryEntry& e : listing.entries) out.push_back(e.name);
  return out;
}

class DirectoriesTest : public ::testing::Test {
 protected:
  // The members are built before this runs, so the FileSystem starts on an empty directory and
  // must find these entries when asked. The three bytes in cards.fyl are there for the size check.
  void SetUp() override {
    std::filesystem::create_directories(dir / "Letters/old");
    dir.write("cards.fyl", "123");
    dir.write("CARDS2.FYL", "");
    dir.write("notes.txt", "");
    dir.write("README", "");
    dir.write(".hidden.fyl", "");
    dir.write("Letters/x.txt", "");
  }
  TempDir dir;
  FileSystem fs{dir.path()};
};

TEST_F(DirectoriesTest, ListsTheMatchingEntriesInTheOrderOfTheirNames) {
  // The order ignores case: by byte values CARDS2.FYL would come before cards.fyl. The hidden file
  // appears only when the pattern itself begins with a dot.
  EXPECT_EQ(names(fs.list("*.fyl")), (std::vector<std::string>{"cards.fyl", "CARDS2.FYL"}));
  EXPECT_EQ(names(fs.list("*.*")),
            (std::vector<std::string>{"cards.fyl", "CARDS2.FYL", "Letters", "notes.txt", "README"}));
  EXPECT_EQ(names(fs.list(".*.fyl")), (std::vector<std::string>{".hidden.fyl"}));
  EXPECT_EQ(names(fs.list("letters\\*.*")), (std::vector<std::string>{"old", "x.txt"}));
  // A path that ends in a slash has no name pattern and lists the whole directory.
  EXPECT_EQ(names(fs.list("C:" + dir.path() + "/LETTERS/")), (std::vector<std::string>{"old", "x.txt"}));
  const DirectoryListing listing = fs.list("*.*");
  EXPECT_EQ(listing.directory, dir.path());
  EXPECT_EQ(listing.entries[0].status.kind, FileKind::kRegular);
  EXPECT_EQ(listing.entries[0].status.size, 3);
  EXPECT_EQ(listing.entries[2].status.kind, FileKind::kDirectory);
}

TEST_F(DirectoriesTest, AMissingDirectoryOrDriveListsNothingWithTheReason) {
  EXPECT_EQ(fs.list("missing\\*.*").error, ENOENT);
  EXPECT_TRUE(fs.list("b:*.*").entries.empty());
  EXPECT_EQ(fs.list("b:*.*").error, ENOENT);
}

TEST_F(DirectoriesTest, ChangeMakesLaterNamesResolveThere) {
  EXPECT_EQ(fs.change_directory("letters"), 0);
  EXPECT_EQ(fs.current_directory(), dir.path() + "/Letters");
  EXPECT_EQ(fs.start_directory(), dir.path());
  EXPECT_EQ(fs.resolve("X.TXT"), dir.path() + "/Letters/x.txt");
  // The two dots lead back out of Letters, so the current directory returns to the start.
  EXPECT_EQ(fs.change_directory("c:" + dir.path() + "\\letters\\..\\"), 0);
  EXPECT_EQ(fs.current_directory(), dir.path());
}

TEST_F(DirectoriesTest, FailuresLeaveTheCurrentDirectoryAndSayWhy) {
  EXPECT_EQ(fs.change_directory("missing"), ENOENT);
  EXPECT_EQ(fs.change_directory("notes.txt"), ENOTDIR);
  EXPECT_EQ(fs.change_directory("b:\\"), ENOENT);
  EXPECT_EQ(fs.current_directory(), dir.path());
  EXPECT_EQ(fs.make_directory("letters"), EEXIST);
  // Letters still holds old and x.txt, so it is refused for its contents.
  EXPECT_EQ(fs.remove_directory("letters"), ENOTEMPTY);
  EXPECT_EQ(fs.remove_directory("missing"), ENOENT);
}

TEST_F(DirectoriesTest, MakeAndRemove) {
  // The existing part resolves to Letters, while the new last part keeps the case it was typed in.
  EXPECT_EQ(fs.make_directory("letters\\NEW"), 0);
  EXPECT_TRUE(std::filesystem::is_directory(dir / "Letters/NEW"));
  EXPECT_EQ(fs.remove_directory("LETTERS\\new"), 0);
  EXPECT_FALSE(std::filesystem::exists(dir / "Letters/NEW"));
}

TEST_F(DirectoriesTest, TheCurrentDirectoryAndThoseAboveItStay) {
  ASSERT_EQ(fs.change_directory("letters\\old"), 0);
  // The directory old is empty, so only its being current stops the removal. Letters is not empty,
  // yet the answer is EBUSY, not ENOTEMPTY.
  EXPECT_EQ(fs.remove_directory(dir.path() + "/Letters/old"), EBUSY);
  EXPECT_EQ(fs.remove_directory(dir.path() + "/Letters"), EBUSY);
  EXPECT_TRUE(std::filesystem::exists(dir / "Letters/old"));
}

TEST_F(DirectoriesTest, FreeSpaceComesFromTheFileSystemOfThePath) {
  EXPECT_GT(fs.free_bytes(""), 0);
  EXPECT_GT(fs.free_bytes("letters"), 0);
  // Failure is -1 because 0 would mean a full disk.
  EXPECT_EQ(fs.free_bytes("b:"), -1);
}

TEST_F(DirectoriesTest, OnlyRegularFilesAreRemoved) {
  ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0600), 0);
  // The link points to a regular file, so its refusal shows that the link itself is judged, not
  // its target.
  ASSERT_EQ(::symlink((dir / "notes.txt").c_str(), (dir / "link").c_str()), 0);
  EXPECT_EQ(remove_regular_file(dir / "Letters"), EISDIR);
  EXPECT_NE(remove_regular_file(dir / "pipe"), 0);
  EXPECT_NE(remove_regular_file(dir / "link"), 0);
  EXPECT_EQ(remove_regular_file(dir / "missing"), ENOENT);
  EXPECT_EQ(remove_regular_file(dir / "notes.txt"), 0);
  EXPECT_FALSE(std::filesystem::exists(dir / "notes.txt"));
  EXPECT_TRUE(std::filesystem::exists(dir / "pipe"));
}

TEST_F(DirectoriesTest, AnOpenFileIsKnownByWhatItIsNotByItsName) {
  // A hard link is a second name for the same file, so both names must give the same id. A File
  // that was never opened has none.
  ASSERT_EQ(::link((dir / "cards.fyl").c_str(), (dir / "other.fyl").c_str()), 0);
  const File file = fs.open("CARDS.FYL");
  ASSERT_TRUE(file.id());
  EXPECT_EQ(file.id(), link_status(dir / "other.fyl")->id);
  EXPECT_NE(file.id(), link_status(dir / "CARDS2.FYL")->id);
  EXPECT_FALSE(File{}.id());
}

}  // namespace
}  // namespace fylo::console
