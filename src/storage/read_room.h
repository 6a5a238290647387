// Room for bytes that a read is about to fill: made without zeroing, and
// kept when a later read needs less, so that filling it touches each of its
// pages once and filling it again touches none anew. (A vector zeroes what
// it grows by, and copies what it held when it moves: two passes over pages
// that the read then writes a third time.)
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

namespace fylo::storage {

class ReadRoom {
 public:
  // Room for n bytes, their values unspecified until written; what the room
  // held before is not kept.
  std::span<std::uint8_t> make(std::size_t n) {
    if (n > capacity_) {
      room_.reset();
      capacity_ = n + n / 4;  // a little over, for the next read's few more
      room_ = std::make_unique_for_overwrite<std::uint8_t[]>(capacity_);
    }
    size_ = n;
    return bytes();
  }
  std::span<std::uint8_t> bytes() { return {room_.get(), size_}; }
  std::span<const std::uint8_t> bytes() const { return {room_.get(), size_}; }
  std::size_t size() const { return size_; }

 private:
  std::unique_ptr<std::uint8_t[]> room_;
  std::size_t capacity_ = 0;
  std::size_t size_ = 0;
};

}  // namespace fylo::storage
