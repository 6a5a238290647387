// Fixtures for the storage tests: a temporary directory, files made byte by
// byte, and slots filled the way Files Open fills them.
#pragma once

#include <gtest/gtest.h>
#include <fcntl.h>
#include <linux/fs.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "console/file_system.h"
#include "storage/card_files.h"
#include "storage/source_header_format.h"
#include "support/temp_dir.h"

namespace fylo::storage::testing {

using Bytes = std::vector<std::uint8_t>;

inline constexpr int kAscii = file_type::kAscii;
inline constexpr int kWs = file_type::kWordStar;
inline constexpr int kWp = file_type::kWordPerfect;

inline Bytes bytes_of(std::string_view text) { return Bytes(text.begin(), text.end()); }

inline Bytes concat(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const Bytes& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

inline std::string text_of(std::span<const std::uint8_t> bytes) {
  std::string s;
  for (std::uint8_t b : bytes) {
    if (b == 0) break;
    s += static_cast<char>(b);
  }
  return s;
}

using TempDir = fylo::testing::TempDir;

inline void write_file(const std::string& path, const Bytes& content) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(content.data()), static_cast<std::streamsize>(content.size()));
}

inline Bytes read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Makes a file one that cannot be opened for writing, for as long as the
// object lives: by its mode bits, or for root (who ignores those) by the
// immutable flag. ok() is false where neither can be had.
class ReadOnlyFile {
 public:
  explicit ReadOnlyFile(std::string path) : path_(std::move(path)) {
    if (::geteuid() != 0) {
      ok_ = ::chmod(path_.c_str(), 0444) == 0;
      return;
    }
    ok_ = set_immutable(true);
  }
  ~ReadOnlyFile() {
    if (ok_ && ::geteuid() == 0) set_immutable(false);
  }
  ReadOnlyFile(const ReadOnlyFile&) = delete;
  ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;
  bool ok() const { return ok_; }

 private:
  bool set_immutable(bool on) {
    const int fd = ::open(path_.c_str(), O_RDONLY);
    if (fd < 0) return false;
    int flags = 0;
    bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (done) {
      flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
      done = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    ::close(fd);
    return done;
  }
  std::string path_;
  bool ok_ = false;
};

// What a hand-made header holds.
struct HeaderValues {
  std::string_view text = header::kSourceText;
  int file_type = 0;
  std::string_view record_size = "  512";
  int fields = 0;
  int strings_per_record = 1;
  std::int32_t unused_bytes = 0;
  bool margins = false;
  int left = 0;
  int right = 0;
  int delimiter1 = 0;
  int delimiter2 = 0;
  std::vector<std::string> field_names{};  // field 1 on
};

// A 256-byte header built without the codec under test.
inline Bytes make_header(const HeaderValues& values) {
  Bytes h(header::kSize, 0);
  std::copy(values.text.begin(), values.text.end(), h.begin());
  std::copy_n("Text", 4, h.begin() + 20);
  const auto u = static_cast<std::uint32_t>(values.unused_bytes);
  for (int i = 0; i < 4; ++i) h[24 + i] = static_cast<std::uint8_t>(u >> (8 * i));
  h[28] = static_cast<std::uint8_t>(values.strings_per_record);
  h[29] = static_cast<std::uint8_t>(values.file_type);
  std::copy(values.record_size.begin(), values.record_size.end(), h.begin() + 30);
  h[35] = static_cast<std::uint8_t>(values.fields);
  h[40] = static_cast<std::uint8_t>(values.delimiter1);
  h[41] = static_cast<std::uint8_t>(values.delimiter2);
  if (values.margins) {
    h[50] = 'M';
    h[51] = static_cast<std::uint8_t>(values.left);
    h[52] = static_cast<std::uint8_t>(values.right);
  }
  for (std::size_t k = 0; k < values.field_names.size(); ++k)
    std::copy(values.field_names[k].begin(), values.field_names[k].end(), h.begin() + 60 + 12 * (k + 1));
  return h;
}

// An index header block of block_size bytes.
inline Bytes make_index_header(int file_type, int strings_per_record, std::size_t block_size,
                               std::string_view record_size = "  512") {
  HeaderValues values;
  values.text = "Fylo Index  V3.0";
  values.record_size = record_size;
  values.file_type = file_type;
  values.strings_per_record = strings_per_record;
  Bytes h = make_header(values);
  h.resize(block_size, 0);
  return h;
}

// One data block of a VLR or foreign index: R places and a zero signature area.
inline Bytes make_place_block(int records_per_block, const std::vector<std::pair<std::int32_t, std::int16_t>>& places) {
  Bytes b(512 + 6 * static_cast<std::size_t>(records_per_block), 0);
  for (int p = 0; p < records_per_block; ++p) {
    const auto [offset, length] = p < static_cast<int>(places.size()) ? places[static_cast<std::size_t>(p)]
                                                                       : std::pair<std::int32_t, std::int16_t>{-1, -1};
    const auto o = static_cast<std::uint32_t>(offset);
    for (int i = 0; i < 4; ++i) b[4 * static_cast<std::size_t>(p) + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(o >> (8 * i));
    const auto l = static_cast<std::uint16_t>(length);
    b[4 * static_cast<std::size_t>(records_per_block) + 2 * static_cast<std::size_t>(p)] = static_cast<std::uint8_t>(l);
    b[4 * static_cast<std::size_t>(records_per_block) + 2 * static_cast<std::size_t>(p) + 1] = static_cast<std::uint8_t>(l >> 8);
  }
  return b;
}

class StorageTest : public ::testing::Test {
 protected:
  TempDir dir;
  CardFiles files;
  // What opening a file with open_card_file noticed: an index left out, a
  // damaged index size.
  Status notice;

  std::string path(std::string_view name) const { return dir / name; }

  // Fills slot f from files on disk as Files Open does, without its questions.
  void open_card_file(int f, std::string_view source, std::string_view index = {}) {
    FileSlot& s = files.slot(f);
    s.source = console::File::open(path(source));
    ASSERT_TRUE(s.source.is_open()) << source;
    s.status = 'O';
    ASSERT_TRUE(files.read_header(f, 'S').ok());
    s.data_start = 256;
    notice = files.read_only_reason(f);
    if (!index.empty()) {
      s.index = console::File::open(path(index));
      s.index_path = path(index);
      ASSERT_TRUE(s.index.is_open()) << index;
      if (Status taken = files.take_index(f); notice.ok()) notice = std::move(taken);
    }
    s.record_count = files.record_count(f);
    if (s.file_type >= 1)
      if (Status counted = files.recount_records(f); notice.ok()) notice = std::move(counted);
  }

  // A foreign file opened with the type and delimiter the user gave.
  void open_foreign_file(int f, std::string_view name, int type, int d1, int d2) {
    FileSlot& s = files.slot(f);
    s.source = console::File::open(path(name));
    ASSERT_TRUE(s.source.is_open()) << name;
    s.status = 'O';
    ASSERT_TRUE(files.read_header(f, 'S').ok());
    s.file_type = type;
    s.delimiter = {d1, d2};
    s.number_of_fields = 0;
    s.data_start = 0;
    s.record_size = 1;
    s.record_count = files.record_count(f);
  }

  void set_record(std::string_view text) {
    auto buffer = files.record_buffer();
    std::fill(buffer.begin(), buffer.end(), std::uint8_t{0xEE});  // junk after the text on purpose
    std::copy(text.begin(), text.end(), buffer.begin());
    buffer[text.size()] = 0;
  }

  std::string record_text() { return text_of(files.record_buffer()); }

};

}  // namespace fylo::storage::testing
