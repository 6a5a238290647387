// Writing to the printer files.
#include "print/printer_port.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>

namespace fylo::print {
namespace {

// How long a write waits for a FIFO's reader to take more.
constexpr int kWriteTimeoutMs = 10'000;
constexpr std::uint8_t kLineEnd = 13;

// A write to a FIFO whose reader has gone raises SIGPIPE, which would end
// the program. It is held back while the port writes and taken off again,
// so the write fails with EPIPE instead.
class SigpipeHeld {
 public:
  SigpipeHeld() {
    sigemptyset(&pipe_);
    sigaddset(&pipe_, SIGPIPE);
    sigset_t pending;
    sigpending(&pending);
    was_pending_ = sigismember(&pending, SIGPIPE) == 1;
    pthread_sigmask(SIG_BLOCK, &pipe_, &old_);
  }
  ~SigpipeHeld() {
    if (!was_pending_) {
      const timespec none{0, 0};
      while (sigtimedwait(&pipe_, nullptr, &none) == SIGPIPE) {
      }
    }
    pthread_sigmask(SIG_SETMASK, &old_, nullptr);
  }
  SigpipeHeld(const SigpipeHeld&) = delete;
  SigpipeHeld& operator=(const SigpipeHeld&) = delete;

 private:
  sigset_t pipe_{}, old_{};
  bool was_pending_ = false;
};

}  // namespace

PrinterPort::~PrinterPort() {
  if (fd_ >= 0) ::close(fd_);
}

std::string PrinterPort::name() const { return "LPT" + std::to_string(number_); }

std::string PrinterPort::path() const { return directory_ + "/" + name(); }

void PrinterPort::printer_init(int number) {
  end_job();
  number_ = number == 2 ? 2 : 1;
  error_.clear();
}

bool PrinterPort::fail(int error_number) {
  if (error_number == ENXIO)
    error_ = "no program reads it";
  else if (error_number == EAGAIN)
    error_ = "it takes no more data";
  else
    error_ = std::strerror(error_number);
  queued_ = 0;
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  return false;
}

bool PrinterPort::open() {
  // O_NONBLOCK: a FIFO without a reader fails at once (ENXIO) instead of
  // waiting for one.
  fd_ = ::open(path().c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0666);
  if (fd_ < 0) return fail(errno);
  error_.clear();
  return true;
}

bool PrinterPort::write_all(const std::uint8_t* bytes, std::size_t n) {
  SigpipeHeld held;
  while (n > 0) {
    const ssize_t written = ::write(fd_, bytes, n);
    if (written > 0) {
      bytes += written;
      n -= static_cast<std::size_t>(written);
      continue;
    }
    if (written < 0 && errno == EINTR) continue;
    if (written < 0 && errno == EAGAIN) {
      pollfd p{fd_, POLLOUT, 0};
      const int ready = ::poll(&p, 1, kWriteTimeoutMs);
      if (ready > 0 && (p.revents & POLLOUT)) continue;
      if (ready < 0 && errno == EINTR) continue;
      return fail(ready == 0 ? EAGAIN : EPIPE);
    }
    return fail(written < 0 ? errno : ENOSPC);
  }
  return true;
}

bool PrinterPort::flush() {
  if (queued_ == 0) return true;
  if (fd_ < 0 && !open()) return false;
  const std::size_t n = queued_;
  queued_ = 0;
  return write_all(queue_.data(), n);
}

bool PrinterPort::put(std::uint8_t byte) {
  queue_[queued_++] = byte;
  if (byte == kLineEnd || queued_ == queue_.size()) return flush();
  return true;
}

bool PrinterPort::end_job() {
  const bool sent = flush();
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  return sent;
}

}  // namespace fylo::print
