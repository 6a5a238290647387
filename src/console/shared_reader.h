// A second, read-only handle on an open file whose reads at an offset may be
// made from several threads at once: a read changes nothing in the handle,
// and the descriptor is its own, so closing the file it was made from does
// not pull it away from a read under way.
#pragma once

#include <cstdint>
#include <span>

namespace fylo::console {

class SharedReader {
 public:
  SharedReader() = default;
  ~SharedReader();
  SharedReader(SharedReader&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
  SharedReader& operator=(SharedReader&& other) noexcept;
  SharedReader(const SharedReader&) = delete;
  SharedReader& operator=(const SharedReader&) = delete;

  bool is_open() const { return fd_ >= 0; }
  // Reads up to buffer.size() bytes at offset, fewer only at the end of the
  // file. Returns the count, or minus the errno.
  [[nodiscard]] std::int64_t read_at(std::int64_t offset, std::span<std::uint8_t> buffer) const;

 private:
  friend class File;
  explicit SharedReader(int fd) : fd_(fd) {}
  int fd_ = -1;
};

}  // namespace fylo::console
