// The printer ports: port 1 and port 2 are the files LPT1 and LPT2 in the
// directory Fylo was started in. Bytes are appended exactly as a printer
// would receive them; either file may be a link to a printer device or a
// FIFO that a print spooler reads.
//
// The port is opened at its first byte and closed at the end of each print
// job, so that a spooler reading a FIFO sees the job end. Opening never waits
// for a FIFO's reader, and a write waits for a slow reader only so long.
// Every failure is kept as a message for the user.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace fylo::print {

inline constexpr int kPrinterPorts = 2;

class PrinterPort {
 public:
  explicit PrinterPort(std::string directory) : directory_(std::move(directory)) {}
  ~PrinterPort();
  PrinterPort(const PrinterPort&) = delete;
  PrinterPort& operator=(const PrinterPort&) = delete;

  // Chooses port 1 or 2, ending the job on the port in use.
  void printer_init(int number);
  int number() const { return number_; }
  // "LPT1" or "LPT2".
  std::string name() const;
  std::string path() const;

  // Queues a byte; the queue goes out at each line end and when full.
  // False once the port has failed.
  bool put(std::uint8_t byte);
  // Sends what is queued. False on a failure.
  bool flush();
  // Sends what is queued and closes the port. False on a failure.
  bool end_job();

  // Why the last call failed, for the user.
  const std::string& error() const { return error_; }

 private:
  bool open();
  bool fail(int error_number);
  bool write_all(const std::uint8_t* bytes, std::size_t n);

  std::string directory_;
  int number_ = 1;
  int fd_ = -1;
  std::array<std::uint8_t, 4096> queue_{};
  std::size_t queued_ = 0;
  std::string error_;
};

}  // namespace fylo::print
