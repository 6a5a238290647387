// What the fuzz targets share: a folder for their files, inputs cut into
// parts, record texts made of input bytes, and the check that stops a run.
#pragma once

#include <stdlib.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "storage/record_text.h"

namespace fylo::fuzzing {

// A fault found: libFuzzer keeps the input that made the target abort (and
// its stack shows the check that failed).
inline void check(bool condition, const char* what = "a check failed") {
  if (!condition) {
    std::fprintf(stderr, "%s\n", what);
    std::abort();
  }
}

// A record buffer holding at most a record's bytes of the input, a zero byte
// after them within its span.
inline std::vector<std::uint8_t> record_buffer_of(std::string_view bytes) {
  std::vector<std::uint8_t> text(
      bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(std::min(bytes.size(), storage::kMaxTextLength)));
  text.resize(storage::kRecordBufferSize, 0);
  return text;
}

// A folder of its own for a fuzz target's files, made on first use and
// removed when the process ends: libFuzzer runs millions of inputs in one
// process, so each input rewrites the files in it rather than making a folder.
class FuzzDir {
 public:
  FuzzDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "fylo-fuzz-XXXXXX").string();
    if (::mkdtemp(pattern.data())) path_ = pattern;
  }
  ~FuzzDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  FuzzDir(const FuzzDir&) = delete;
  FuzzDir& operator=(const FuzzDir&) = delete;

  const std::string& path() const { return path_; }
  std::string file(std::string_view name) const { return path_ + "/" + std::string(name); }
  // Empties the folder.
  void clear() const {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(path_, ec)) std::filesystem::remove_all(entry, ec);
  }
  std::string read(std::string_view name) const {
    std::ifstream in(file(name), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  void write(std::string_view name, std::string_view bytes) const {
    std::ofstream out(file(name), std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }

 private:
  std::string path_;
};

// The input cut at each kPartMark into at most `parts` parts; missing parts
// are empty.
inline constexpr std::string_view kPartMark = "@@@@";
template <std::size_t N>
std::array<std::string_view, N> split_parts(std::string_view input) {
  std::array<std::string_view, N> parts{};
  for (std::size_t i = 0; i < N; ++i) {
    const std::size_t at = i + 1 < N ? input.find(kPartMark) : std::string_view::npos;
    parts[i] = input.substr(0, at);
    if (at == std::string_view::npos) break;
    input.remove_prefix(at + kPartMark.size());
  }
  return parts;
}

// The same for input bytes.
template <std::size_t N>
std::array<std::string_view, N> split_parts(const std::uint8_t* data, std::size_t size) {
  return split_parts<N>(std::string_view(reinterpret_cast<const char*>(data), size));
}

}  // namespace fylo::fuzzing
