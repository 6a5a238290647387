// Typed names resolved on disk, and file handles that report every failure.
#include "console/file_system.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "storage_test_support.h"

namespace fylo::console {
namespace {

using storage::testing::Bytes;
using storage::testing::TempDir;
using storage::testing::write_file;

class FileSystemTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(dir / "letters/old");
    write_file(dir / "cards.fyl", {1, 2, 3});
    // Mixed case on disk, so that neither an all-upper nor an all-lower typed name matches it byte
    // for byte.
    write_file(dir / "letters/old/Notes.Txt", {4});
  }
  TempDir dir;
  // Members are built in the order they are declared: dir must stay above fs, which takes its
  // path, and being destroyed last it outlives fs.
  FileSystem fs{dir.path()};
};

TEST_F(FileSystemTest, ResolvesTypedNames) {
  const std::string root = dir.path();
  struct {
    std::string typed;
    std::string expected;
  } cases[] = {
      {"CARDS.FYL", root + "/cards.fyl"},
      {"cards.fyl", root + "/cards.fyl"},
      {"LETTERS\\OLD\\NOTES.TXT", root + "/letters/old/Notes.Txt"},
      {"letters/OLD/notes.txt", root + "/letters/old/Notes.Txt"},
      {"LETTERS\\OLD\\..\\..\\CARDS.FYL", root + "/cards.fyl"},
      {".\\CARDS.FYL", root + "/cards.fyl"},
      // a missing component keeps the typed spelling, and so does all after it
      {"NEW.FYL", root + "/NEW.FYL"},
      {"LETTERS\\NEWDIR\\A.FYL", root + "/letters/NEWDIR/A.FYL"},
      {"C:CARDS.FYL", root + "/cards.fyl"},
      {"C:\\", "/"},
      {"c:/", "/"},
      {"/", "/"},
      {"", root},
  };
  for (const auto& c : cases) EXPECT_EQ(fs.resolve(c.typed), c.expected) << c.typed;
}

TEST_F(FileSystemTest, DriveCIsTheRootAndOtherDrivesDoNotExist) {
  // After the drive comes an absolute path, so the name starts at the system's root; C:CARDS.FYL
  // above, with no slash after the colon, starts at the current directory instead.
  EXPECT_EQ(fs.resolve("C:" + dir.path() + "/CARDS.FYL"), dir.path() + "/cards.fyl");
  EXPECT_EQ(fs.resolve("A:CARDS.FYL"), "");
  EXPECT_FALSE(fs.open("A:CARDS.FYL").is_open());
  EXPECT_FALSE(fs.exists("D:\\CARDS.FYL"));
}

TEST_F(FileSystemTest, PrefersTheExactSpellingAndOtherwiseTheFirstInByteOrder) {
  write_file(dir / "Cards.fyl", {9});
  EXPECT_EQ(fs.resolve("Cards.fyl"), dir.path() + "/Cards.fyl");
  // Both files differ from CARDS.FYL in case, and 'C' (67) sorts before 'c' (99), so Cards.fyl
  // wins. The two can stand side by side only where the file system tells case apart.
  EXPECT_EQ(fs.resolve("CARDS.FYL"), dir.path() + "/Cards.fyl");
}

TEST_F(FileSystemTest, CreatingReusesAFileThatExistsUnderAnotherCase) {
  File f = fs.create("CARDS.FYL");
  ASSERT_TRUE(f.is_open());
  // cards.fyl held three bytes, so a size of 0 shows that create emptied the existing file.
  EXPECT_EQ(f.size(), 0);
  EXPECT_TRUE(std::filesystem::exists(dir / "cards.fyl"));
  // On a file system that ignores case both names lead to the same file, which is no failure;
  // where case counts, CARDS.FYL must not exist, and && then keeps equivalent from being called on
  // a missing file.
  EXPECT_FALSE(std::filesystem::exists(dir / "CARDS.FYL") &&
               std::filesystem::equivalent(dir / "CARDS.FYL", dir / "cards.fyl") == false);
}

TEST_F(FileSystemTest, RelativeNamesFollowTheCurrentDirectory) {
  ASSERT_EQ(fs.change_directory("letters"), 0);
  EXPECT_EQ(fs.resolve("OLD\\NOTES.TXT"), dir.path() + "/letters/old/Notes.Txt");
  EXPECT_TRUE(fs.exists("old/notes.txt"));
  EXPECT_FALSE(fs.exists("CARDS.FYL"));
}

TEST_F(FileSystemTest, ReadsWritesAndSeeks) {
  File f = fs.open("CARDS.FYL");
  ASSERT_TRUE(f.is_open());
  EXPECT_EQ(f.size(), 3);
  std::array<std::uint8_t, 8> buffer{};
  EXPECT_EQ(f.read(buffer), 3);
  EXPECT_EQ(f.read(buffer), 0);
  EXPECT_EQ(f.seek_end(), 3);
  const Bytes more = {7, 8};
  EXPECT_EQ(f.write(more), 2);
  EXPECT_EQ(f.seek(1), 1);
  EXPECT_EQ(f.read_byte(), 2);
  EXPECT_EQ(f.read_byte(), 3);
  EXPECT_EQ(f.tell(), 3);
  // a write after byte reads lands at the logical offset, not the chunk's end
  const Bytes over = {9};
  EXPECT_EQ(f.write(over), 1);
  EXPECT_EQ(f.seek(0), 0);
  EXPECT_EQ(f.read(buffer), 5);
  // The first write took the file from 1 2 3 to 1 2 3 7 8, and the second, at offset 3, put the 9
  // over the 7.
  EXPECT_EQ(Bytes(buffer.begin(), buffer.begin() + 5), (Bytes{1, 2, 3, 9, 8}));
  EXPECT_EQ(f.read_byte(), -1);
  EXPECT_EQ(f.sync(), 0);
}

TEST_F(FileSystemTest, ByteReadsCrossChunksAndSeeksInsideAChunk) {
  Bytes big(File::kChunkSize * 2 + 100);
  // Neighbouring bytes differ by 7 modulo 256, so a byte skipped or handed out twice at a chunk's
  // edge shows at once.
  for (std::size_t i = 0; i < big.size(); ++i) big[i] = static_cast<std::uint8_t>(i * 7);
  write_file(dir / "big", big);
  File f = File::open(dir / "big");
  std::size_t i = 0;
  // Only a negative value ends the loop: a zero byte in the data is read as 0 and counted.
  for (int c; (c = f.read_byte()) >= 0; ++i) ASSERT_EQ(c, big[i]) << i;
  EXPECT_EQ(i, big.size());
  EXPECT_EQ(f.seek(File::kChunkSize + 5), static_cast<std::int64_t>(File::kChunkSize + 5));
  EXPECT_EQ(f.read_byte(), big[File::kChunkSize + 5]);
  EXPECT_EQ(f.seek(File::kChunkSize + 1), static_cast<std::int64_t>(File::kChunkSize + 1));
  EXPECT_EQ(f.read_byte(), big[File::kChunkSize + 1]);
}

TEST_F(FileSystemTest, FailuresAreValues) {
  File missing = fs.open("NOPE.FYL");
  EXPECT_FALSE(missing.is_open());
  EXPECT_NE(missing.error(), 0);
  std::array<std::uint8_t, 4> buffer{};
  EXPECT_EQ(missing.read(buffer), -1);
  EXPECT_EQ(missing.write(buffer), -1);
  EXPECT_EQ(missing.seek(0), -1);
  EXPECT_EQ(missing.size(), -1);
  EXPECT_EQ(missing.read_byte(), -1);
  EXPECT_FALSE(fs.open("LETTERS").is_open()) << "a directory is no file";
}

TEST_F(FileSystemTest, AFullDiskGivesAFailedWrite) {
  // The Linux device /dev/full refuses writes with ENOSPC, which gives a full disk without filling
  // one.
  File full = File::open("/dev/full");
  ASSERT_TRUE(full.is_open());
  const Bytes data(100, 1);
  EXPECT_EQ(full.write(data), -1);
  EXPECT_EQ(full.error(), ENOSPC);
}

TEST_F(FileSystemTest, AReadOnlyFileOpensForReadingAndRefusesWrites) {
  storage::testing::ReadOnlyFile read_only(dir / "cards.fyl");
  if (!read_only.ok()) GTEST_SKIP() << "this file system cannot make a file read-only";
  File f = fs.open("CARDS.FYL");
  ASSERT_TRUE(f.is_open());
  EXPECT_TRUE(f.read_only());
  EXPECT_EQ(f.read_byte(), 1);
  const Bytes data = {5};
  EXPECT_EQ(f.write(data), -1);
}

TEST_F(FileSystemTest, AFifoNeverStopsAReader) {
  ASSERT_EQ(::mkfifo((dir / "LPT1").c_str(), 0666), 0);
  File pipe = fs.open("lpt1");
  ASSERT_TRUE(pipe.is_open());
  std::array<std::uint8_t, 16> buffer{};
  EXPECT_EQ(pipe.read(buffer), 0) << "nothing has arrived: the end, not a wait";
  EXPECT_EQ(pipe.read_byte(), -1);
  const Bytes sent = {'a', 'b', 'c'};
  EXPECT_EQ(pipe.write(sent), 3);
  EXPECT_EQ(pipe.read_byte(), 'a');
  // Bytes leave a pipe once, so whatever read_byte took beyond the 'a' has to come out of this
  // read: 'b' and 'c' are left.
  EXPECT_EQ(pipe.read(buffer), 2);
}

TEST_F(FileSystemTest, MovingAFileHandsOverItsDescriptor) {
  File a = fs.open("CARDS.FYL");
  File b = std::move(a);
  // Two handles with one descriptor would both close it, so the source has to be left closed.
  EXPECT_FALSE(a.is_open());
  EXPECT_TRUE(b.is_open());
  EXPECT_EQ(b.read_byte(), 1);
  b.close();
  EXPECT_FALSE(b.is_open());
}

}  // namespace
}  // namespace fylo::console
