// Reads at an offset through a descriptor of the reader's own.
#include "console/shared_reader.h"

#include <unistd.h>

#include <cerrno>

namespace fylo::console {

// Owns one descriptor, with -1 for none; a move leaves -1 behind, so that only one object closes
// it.
SharedReader::~SharedReader() {
  if (fd_ >= 0) ::close(fd_);
}

SharedReader& SharedReader::operator=(SharedReader&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = other.fd_;
    other.fd_ = -1;
  }
  return *this;
}

std::int64_t SharedReader::read_at(std::int64_t offset, std::span<std::uint8_t> buffer) const {
  if (fd_ < 0) return -EBADF;
  std::size_t done = 0;
  // pread may deliver less than was asked, so reading goes on until the buffer is full or 0 marks
  // the end of the file. An error part way returns only the errno.
  while (done < buffer.size()) {
    const ssize_t n = ::pread(fd_, buffer.data() + done, buffer.size() - done,
                              static_cast<off_t>(offset + static_cast<std::int64_t>(done)));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return -errno;
    if (n == 0) break;
    done += static_cast<std::size_t>(n);
  }
  return static_cast<std::int64_t>(done);
}

}  // namespace fylo::console
