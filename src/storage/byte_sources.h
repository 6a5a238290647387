// Where the sequential readers take their bytes from: an open file (through
// its chunk) or bytes in memory. Both give the next byte, or -1 at the end.
#pragma once

#include <cstdint>
#include <span>

#include "console/file_system.h"

namespace fylo::storage {

class FileBytes {
 public:
  explicit FileBytes(console::File& file) : file_(file) {}
  int next() { return file_.read_byte(); }

 private:
  console::File& file_;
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
