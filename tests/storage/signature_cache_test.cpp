// The signature cache: made as the index's words grouped by trigram, stale
// whenever its stamp or its header says it is not the index's, made again
// when damaged, kept equal to a fresh one as blocks are written, given up
// (never wrong) when its own file fails, and making one removes the caches
// of indexes that are gone.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <set>

#include "storage/byte_coding.h"
#include "storage/signature_cache_format.h"
#include "storage_test_support.h"

namespace fylo::storage {
namespace {

using testing::Bytes;
namespace format = signature_cache_format;

constexpr std::size_t kBlock = 608;  // D = 1
constexpr std::size_t kArea = 96;    // where the signature area starts

class SignatureCacheTest : public testing::StorageTest {
 protected:
  void SetUp() override { files.use_signature_caches({cache_dir.path(), faults}); }

  // A VLR card file BASE.FYL whose index has `blocks` data blocks of random
  // words, open in slot f.
  void make_file(int blocks, const std::string& base = "V", int f = 1) {
    testing::HeaderValues values;
    values.file_type = 1;
    values.record_size = "    1";
    testing::write_file(path(base + ".FYL"), testing::make_header(values));
    Bytes index = testing::make_index_header(1, 1, kBlock);
    for (int b = 0; b < blocks; ++b) {
      Bytes block = testing::make_place_block(16, {});
      for (std::size_t k = kArea; k < kBlock; ++k) block[k] = static_cast<std::uint8_t>(random_());
      index.insert(index.end(), block.begin(), block.end());
    }
    testing::write_file(path(base + ".MAP"), index);
    open_card_file(f, base + ".FYL", base + ".MAP");
  }

  std::string cache_path() {
    return signature_cache_path(cache_dir.path(), *files.slot(1).index.id());
  }
  std::uint64_t cache_inode() {
    struct stat st {};
    return ::stat(cache_path().c_str(), &st) == 0 ? st.st_ino : 0;
  }

  // Every word the cache holds is the index's.
  void expect_cache_is_index() {
    SignatureCache* cache = files.signature_cache(1);
    ASSERT_NE(cache, nullptr);
    const Bytes index = testing::read_file(path("V.MAP"));
    const auto blocks = static_cast<std::int32_t>(index.size() / kBlock - 1);
    ASSERT_EQ(cache->blocks(), blocks);
    Bytes words(2 * static_cast<std::size_t>(blocks));
    for (int t = 0; t < format::kRuns; ++t) {
      ASSERT_TRUE(cache->read_words(t, 1, words));
      for (std::int32_t b = 1; b <= blocks; ++b) {
        const std::size_t at = static_cast<std::size_t>(b) * kBlock + kArea + 2 * static_cast<std::size_t>(t);
        ASSERT_EQ(words[2 * static_cast<std::size_t>(b - 1)], index[at]) << "word " << t << " block " << b;
        ASSERT_EQ(words[2 * static_cast<std::size_t>(b - 1) + 1], index[at + 1]) << "word " << t << " block " << b;
      }
    }
  }

  // Changes the bits of some records of block b through the table.
  void write_block(std::int32_t b) {
    std::int32_t n = (b - 1) * 16 + 1;
    ASSERT_TRUE(files.read_index_block(1, n, 'R').ok());
    auto area = files.slot(1).signature_bytes();
    for (int k = 0; k < 20; ++k) area[random_() % area.size()] ^= static_cast<std::uint8_t>(1u << (random_() % 8));
    ASSERT_TRUE(files.write_index_block(1, n).ok());
  }

  fylo::testing::TempDir cache_dir;
  std::shared_ptr<console::FaultPlan> faults = std::make_shared<console::FaultPlan>();
  std::mt19937 random_{7};
};

TEST_F(SignatureCacheTest, IsTheIndexGroupedByTrigram) {
  make_file(3000);  // more than one slice of the build
  expect_cache_is_index();
  EXPECT_EQ(std::filesystem::status(cache_dir.path() + "/fylo").permissions() & std::filesystem::perms::all,
            std::filesystem::perms::owner_all);
}

TEST_F(SignatureCacheTest, AnotherProcessUsesTheCacheAsItIs) {
  make_file(40);
  ASSERT_NE(files.signature_cache(1), nullptr);
  const std::uint64_t made = cache_inode();
  files.reset_slot(1);
  open_card_file(1, "V.FYL", "V.MAP");
  expect_cache_is_index();
  EXPECT_EQ(cache_inode(), made) << "made again";
}

TEST_F(SignatureCacheTest, IsStaleWhenTheIndexChangedBehindIt) {
  const std::function<void(const std::string& map)> changes[] = {
      [](const std::string& map) {  // its bytes, by another program
        std::fstream index(map, std::ios::in | std::ios::out | std::ios::binary);
        index.seekp(static_cast<std::streamoff>(kBlock + kArea));
        index.put('\x5A');
      },
      [](const std::string& map) {  // its size
        std::filesystem::resize_file(map, 42 * kBlock);
      },
      [](const std::string& map) {  // its inode only (the mode)
        std::filesystem::permissions(map, std::filesystem::perms::others_read,
                                     std::filesystem::perm_options::remove);
      },
      [](const std::string& map) {  // its data time only
        const timespec times[2] = {{0, UTIME_OMIT}, {12345, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, map.c_str(), times, 0), 0);
      },
  };
  for (const auto& change : changes) {
    make_file(40);
    ASSERT_NE(files.signature_cache(1), nullptr);
    const std::uint64_t made = cache_inode();
    files.reset_slot(1);
    change(path("V.MAP"));
    open_card_file(1, "V.FYL", "V.MAP");
    expect_cache_is_index();
    EXPECT_NE(cache_inode(), made) << "not made again";
    files.reset_slot(1);
  }
}

TEST_F(SignatureCacheTest, ADamagedCacheIsMadeAgain) {
  struct Damage {
    const char* what;
    std::size_t at;       // a byte of the header changed, or
    std::int64_t cut_to;  // the file cut to this size
  };
  const Damage damages[] = {
      {"magic", 0, -1},         {"version", format::kVersionOffset, -1},
      {"block size", format::kBlockSizeOffset, -1}, {"strings per record", format::kStringsOffset, -1},
      {"blocks", format::kBlocksOffset, -1},     {"capacity", format::kCapacityOffset, -1},
      {"inode", format::kInodeOffset, -1},       {"check", format::kCheckOffset, -1},
      {"path length", format::kPathLengthOffset, -1}, {"path", format::kPathOffset + 3, -1},
      {"short file", 0, 100000},
  };
  for (const Damage& d : damages) {
    make_file(40);
    ASSERT_NE(files.signature_cache(1), nullptr);
    files.reset_slot(1);
    open_card_file(1, "V.FYL", "V.MAP");
    const std::string cache = cache_path();
    if (d.cut_to >= 0) {
      std::filesystem::resize_file(cache, static_cast<std::uintmax_t>(d.cut_to));
    } else {
      std::fstream file(cache, std::ios::in | std::ios::out | std::ios::binary);
      file.seekg(static_cast<std::streamoff>(d.at));
      const int c = file.get();
      file.seekp(static_cast<std::streamoff>(d.at));
      file.put(static_cast<char>(c ^ 0x04));
    }
    SCOPED_TRACE(d.what);
    expect_cache_is_index();
    files.reset_slot(1);
  }
}

TEST_F(SignatureCacheTest, BlocksWrittenKeepItEqualToAFreshOne) {
  make_file(300);
  ASSERT_NE(files.signature_cache(1), nullptr);
  // A run longer than the cache holds before writing, then blocks anywhere.
  for (std::int32_t b = 1; b <= 300; ++b) write_block(b);
  for (int k = 0; k < 30; ++k) write_block(1 + static_cast<std::int32_t>(random_() % 300));
  for (int k = 0; k < 20; ++k) ASSERT_TRUE(files.append_index_block(1).status.ok());
  write_block(315);
  // In this process, while writes go on, and stamped for the next.
  expect_cache_is_index();
  write_block(7);
  const std::uint64_t kept = cache_inode();
  files.reset_slot(1);
  open_card_file(1, "V.FYL", "V.MAP");
  expect_cache_is_index();
  EXPECT_EQ(cache_inode(), kept) << "the writes were not stamped";
}

TEST_F(SignatureCacheTest, AKilledSessionLeavesItStale) {
  make_file(40);
  ASSERT_NE(files.signature_cache(1), nullptr);
  write_block(3);
  // The stamp on the disk is cleared before the first word changes.
  const Bytes header = testing::read_file(cache_path());
  EXPECT_TRUE(std::all_of(header.begin() + format::kDeviceOffset, header.begin() + format::kCheckOffset,
                          [](std::uint8_t c) { return c == 0; }));
}

TEST_F(SignatureCacheTest, GrowingPastItsRoomMakesItAgainLarger) {
  make_file(10);
  ASSERT_NE(files.signature_cache(1), nullptr);
  const auto capacity = format::capacity_for(10);
  for (std::int64_t k = 10; k <= capacity; ++k) ASSERT_TRUE(files.append_index_block(1).status.ok());
  EXPECT_GT(files.slot(1).index.size() / static_cast<std::int64_t>(kBlock) - 1, capacity);
  expect_cache_is_index();
}

TEST_F(SignatureCacheTest, ACacheThatCannotBeWrittenIsGivenUpNeverWrong) {
  console::FileFaults& cache_faults = (*faults)[""];  // the cache's own files only
  make_file(60);
  ASSERT_NE(files.signature_cache(1), nullptr);
  cache_faults.writes_left = 3;
  for (int k = 0; k < 10; ++k) write_block(1 + k * 5);
  EXPECT_EQ(files.signature_cache(1), nullptr) << "a cache that missed writes, or one made on a failing disk";
  cache_faults = console::FileFaults{};
  files.reset_slot(1);  // a disk that failed is not tried again for the file until it is opened again
  open_card_file(1, "V.FYL", "V.MAP");
  expect_cache_is_index();
}

TEST_F(SignatureCacheTest, NoneIsKeptWithoutADirectory) {
  files.use_signature_caches({});
  make_file(5);
  EXPECT_EQ(files.signature_cache(1), nullptr);
  EXPECT_TRUE(std::filesystem::is_empty(cache_dir.path()));
}

TEST_F(SignatureCacheTest, RecordsThePathOfItsIndex) {
  make_file(5);
  ASSERT_NE(files.signature_cache(1), nullptr);
  write_block(2);  // the header written again, cleared and stamped
  files.reset_slot(1);
  const Bytes header = testing::read_file(signature_cache_path(cache_dir.path(), *console::File::open(path("V.MAP")).id()));
  const std::string recorded(header.begin() + format::kPathOffset,
                             header.begin() + format::kPathOffset + decode_fixed32(header, format::kPathLengthOffset));
  EXPECT_EQ(recorded, path("V.MAP"));
}

TEST_F(SignatureCacheTest, MakingOneRemovesWhatNoFyloCanUseAnyMore) {
  make_file(8);  // its cache made last, once the others are in place
  const auto cache_of = [&](const std::string& base) {
    make_file(8, base, 2);
    EXPECT_NE(files.signature_cache(2), nullptr) << base;
    const std::string name = signature_cache_name(*files.slot(2).index.id());
    files.reset_slot(2);
    return name;
  };
  const std::string live = cache_of("LIVE"), deleted = cache_of("GONE"), replaced = cache_of("NEW");
  const std::string dir = cache_dir.path() + "/fylo/";
  const Bytes a_cache = testing::read_file(dir + deleted);
  // The live index changed since its cache was made: stale, but another
  // Fylo may have it open and make it again.
  std::filesystem::resize_file(path("LIVE.MAP"), 7 * kBlock);
  std::filesystem::copy_file(path("NEW.MAP"), path("NEW.TMP"));
  std::filesystem::rename(path("NEW.TMP"), path("NEW.MAP"));  // same path, another inode
  std::filesystem::remove(path("GONE.MAP"));

  // Not Fylo's caches, or not ones to judge: kept.
  testing::write_file(dir + "notes.txt", a_cache);
  testing::write_file(dir + "1-2.sig", Bytes(format::kHeaderSize, 0));  // other magic
  Bytes old_version = a_cache;
  encode_fixed32(old_version, format::kVersionOffset, 1);
  testing::write_file(dir + "3-4.sig", old_version);
  testing::write_file(path("ELSEWHERE"), a_cache);
  std::filesystem::create_symlink(path("ELSEWHERE"), dir + "5-6.sig");
  // Builds' files: of a process that has ended, of this one, and an old one.
  const pid_t ended = ::fork();
  if (ended == 0) ::_exit(0);
  ASSERT_GT(ended, 0);
  ASSERT_EQ(::waitpid(ended, nullptr, 0), ended);
  const std::string mine = std::to_string(::getpid());
  const std::string left = "7-8.sig." + std::to_string(ended) + ".new", building = "7-8.sig." + mine + ".new",
                    old = "9-10.sig." + mine + ".new";
  for (const std::string& name : {left, building, old}) testing::write_file(dir + name, {});
  const timespec two_days_ago[2] = {{0, UTIME_OMIT}, {::time(nullptr) - 2 * 24 * 3600, 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, (dir + old).c_str(), two_days_ago, 0), 0);

  ASSERT_NE(files.signature_cache(1), nullptr);
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) names.insert(entry.path().filename());
  const std::set<std::string> kept = {signature_cache_name(*files.slot(1).index.id()),
                                      live, "notes.txt", "1-2.sig", "3-4.sig", "5-6.sig", building};
  EXPECT_EQ(names, kept);
  EXPECT_TRUE(std::filesystem::exists(path("ELSEWHERE")));
}

}  // namespace
}  // namespace fylo::storage
