// Where the sequential readers take their bytes from: an open file (through
// its chunk) or bytes in memory. Both give the next byte, or -1 at the end.
#pragma once

#include <cstdint>
#include <span>

#include "console/file_system.h"

namespace fylo::storage {

class FileBytes {
 public:
  // limit: the most bytes to give before the end (-1: to the file's end).
  explicit FileBytes(console::File& file, std::int64_t limit = -1) : file_(file), left_(limit) {}
  int next() {
    if (left_ == 0) return -1;
    if (left_ > 0) --left_;
    return file_.read_byte();
  }

 private:
  console::File& file_;
  std::int64_t left_;
};

class MemoryBytes {
 public:
  explicit MemoryBytes(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
  int next() { return pos_ < bytes_.size() ? bytes_[pos_++] : -1; }
  std::size_t position() const { return pos_; }

 private:
  std::span<const std::uint8_t> bytes_;
  std::size_t pos_ = 0;
};

}  // namespace fylo::storage
