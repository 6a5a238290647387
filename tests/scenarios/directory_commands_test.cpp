// Files > Directory driven by keys on a temporary directory: Make, Change
// and Remove with their messages, and later names found in the directory
// changed into.
#include <gtest/gtest.h>

#include <filesystem>

#include "dirs_scenario.h"
#include "support/scenario.h"

namespace fylo::testing {
namespace {

using namespace fylo::console::keys;
namespace fs = std::filesystem;

// Plays whole key sequences from the title screen into the Files menu and checks both the screen
// rows and the real directory tree. Each run starts again at the title, but the scenario's
// temporary directory keeps its contents, so a test can repeat a run with more keys to look one
// step further. Paths pass through typed, which turns a Linux path into one on drive C: with
// backslashes.
const std::string kDirectory = kPastTitle + "FD";
const std::string kError = "Error in directory command.     Press <Enter> to continue";

// Making and changing are tested in separate scenarios, so the second half does not depend on the
// first having worked.
TEST(DirectoryCommands, MakeThenChangeThenOpenFindsAndBuildsFilesThere) {
  Scenario s;
  const std::string letters = typed(s.dir() / "letters");
  fs::create_directory(s.dir() / "other");
  s.run(kDirectory + "M" + letters + "\r");
  ASSERT_TRUE(fs::is_directory(s.dir() / "letters"));

  Scenario t;
  fs::create_directory(t.dir() / "letters");
  t.dir().write("letters/OLD.FYL", card_file("OLD", CardForm{}, {"one", "two"}));
  const std::string path = typed(t.dir() / "letters");
  // A successful change returns to the Files menu, which is why "O" can follow at once. Both names
  // are typed without a path and in small letters, and must lead to OLD.FYL and NEW.FYL in the new
  // directory.
  t.run(kDirectory + "C" + path + "\r" "O" "old\r" + build_keys("new", CardForm{}, true) + Esc + "D");
  EXPECT_EQ(t.text(2), " 1   OLD.FYL            Fylo      None     512          0              2");
  EXPECT_EQ(t.text(3), " 2   NEW.FYL            Fylo      Sig      512          0              0");
  EXPECT_TRUE(fs::exists(t.dir() / "letters/NEW.FYL"));
  EXPECT_TRUE(fs::exists(t.dir() / "letters/NEW.MAP"));
  // The directory the run started in must receive nothing.
  EXPECT_FALSE(fs::exists(t.dir() / "NEW.FYL"));
  EXPECT_EQ(t.text(22), "Current Dir: " + path) << "the next call shows the path as typed";
  EXPECT_EQ(t.text(23), "Change  Make  Remove");
  EXPECT_EQ(t.text(24), "Change current directory");
}

// The file is opened by a bare name and the directory is changed before indexing. The index must
// follow the place where the file was found, not the directory that is current when the indexing
// starts.
TEST(DirectoryCommands, AFileOpenedBeforeAChangeIsIndexedBesideItself) {
  Scenario s;
  s.dir().write("CARDS.FYL", card_file("CARDS", CardForm{}, {"alpha beta", "gamma"}));
  fs::create_directory(s.dir() / "sub");
  s.run(kPastTitle + "FO" "cards\r" + Esc + "DC" + typed(s.dir() / "sub") + "\r" "I" "1");
  EXPECT_EQ(s.text(2), " 1   CARDS.FYL          Fylo      Sig      512          0              2");
  EXPECT_EQ(s.dir().read("CARDS.MAP").size(), 1024u) << "the header block and one block of signatures";
  EXPECT_FALSE(fs::exists(s.dir() / "sub/CARDS.MAP"));
}

// Moving to a command only describes it; pressing its letter asks for the path at once.
TEST(DirectoryCommands, TheChosenCommandAsksForThePath) {
  Scenario s;
  s.run(kDirectory + Right);
  EXPECT_EQ(s.text(24), "Make a new directory");
  s.run(kDirectory + "R");
  EXPECT_EQ(s.text(23), "Directory:");
  EXPECT_EQ(s.text(24), "Remove a directory   Type drive and path (e.g. a:\\ or b:\\level1)");
}

// All five failures give the same message and ring the bell once. The file letters/x.txt serves
// twice: it keeps its directory from being empty, and it is the file that cannot be changed into.
TEST(DirectoryCommands, FailuresAreReportedAndChangeNothing) {
  struct Case {
    const char* what;
    std::string keys;  // the command's letter and the path, from the root of the test's directory
  } cases[] = {
      {"making a directory that exists", "M" "/letters"},
      {"removing a directory that holds files", "R" "/letters"},
      {"removing a directory that does not exist", "R" "/missing"},
      {"changing into a directory that does not exist", "C" "/missing"},
      {"changing into a file", "C" "/letters/x.txt"},
  };
  for (const Case& c : cases) {
    Scenario s;
    fs::create_directory(s.dir() / "letters");
    s.dir().write("letters/x.txt", "x");
    // The first character of keys is the command's letter; the rest is added to the scenario's own
    // directory to give a full path.
    const std::string path = typed(s.dir().path() + c.keys.substr(1));
    s.run(kDirectory + c.keys.substr(0, 1) + path + "\r");
    EXPECT_EQ(s.text(24), kError) << c.what;
    EXPECT_EQ(s.platform().bells(), 1) << c.what;
    EXPECT_TRUE(fs::exists(s.dir() / "letters/x.txt")) << c.what;
    // The extra Enter dismisses the message, and "D" opens the Directory menu again. An empty
    // "Current Dir:" shows that the failed path was not remembered.
    s.run(kDirectory + c.keys.substr(0, 1) + path + "\r" "\r" "D");
    EXPECT_EQ(s.text(22), "Current Dir:") << c.what << ": the directory text is unchanged";
    EXPECT_EQ(s.app().console().screen().row_text(23).substr(0, 6), "Change") << c.what;
  }
}

// A path on drive b: has the right form, so it fails as a command error and not as an invalid
// path. Listing the same drive is no error; it just finds no files.
TEST(DirectoryCommands, OnlyDriveCExists) {
  Scenario s;
  s.run(kDirectory + "C" "b:\\letters\r");
  EXPECT_EQ(s.text(24), kError);
  Scenario t;
  t.run(kDirectory + "M" "b:\\letters\r" "\r" "L" "b:*.*\r");
  EXPECT_EQ(t.text(24), "No matching files found.  Press <Enter> to continue");
}

// These paths are refused for their form. After Enter the prompt returns, instead of the menu.
TEST(DirectoryCommands, APathWithoutDriveColonAndSlashIsAskedAgain) {
  for (const char* path : {"letters", "c:letters", "c:"}) {
    Scenario s;
    s.run(kDirectory + "C" + path + "\r");
    EXPECT_EQ(s.text(24), "Invalid directory path!     Press <Enter> to continue") << path;
    s.run(kDirectory + "C" + path + "\r" "\r");
    EXPECT_EQ(s.text(23), "Directory:") << path;
  }
}

TEST(DirectoryCommands, RemoveTakesAnEmptyDirectoryButNotTheCurrentOne) {
  Scenario s;
  fs::create_directories(s.dir() / "old/deeper");
  const std::string old = typed(s.dir() / "old");
  // The path is typed in capitals although the directory is in small letters, so removal must find
  // names regardless of case.
  s.run(kDirectory + "R" + typed(s.dir() / "OLD/DEEPER") + "\r");
  EXPECT_FALSE(fs::exists(s.dir() / "old/deeper"));
  EXPECT_EQ(s.text(23), "Open  Close  Records  List  Directory  Index  Fields  Memory  Status")
      << "one command a call";
  Scenario t;
  fs::create_directories(t.dir() / "old");
  // The directory is empty and could otherwise be removed; being the current one is the only
  // reason for the refusal.
  t.run(kDirectory + "C" + typed(t.dir() / "old") + "\r" "D" "R" + typed(t.dir() / "old") + "\r");
  EXPECT_EQ(t.text(24), kError);
  EXPECT_TRUE(fs::exists(t.dir() / "old"));
}

// Esc goes back one level at a time: from the menu to Files, with the directory row cleared, and
// from the path to the menu, with the typed path discarded and nothing made.
TEST(DirectoryCommands, EscAtTheMenuLeavesAndEscAtThePathReturnsToTheMenu) {
  Scenario s;
  s.run(kDirectory + Esc);
  EXPECT_EQ(s.text(22), "");
  EXPECT_EQ(s.text(23), "Open  Close  Records  List  Directory  Index  Fields  Memory  Status");
  s.run(kDirectory + "M" + typed(s.dir() / "new") + Esc);
  EXPECT_EQ(s.text(23), "Change  Make  Remove");
  EXPECT_FALSE(fs::exists(s.dir() / "new"));
}

}  // namespace
}  // namespace fylo::testing
