// Standard output or a file, written through a large buffer: an export of a
// million records is a few hundred megabytes, and every write must be
// checked (a full disk, a closed pipe).
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace fylo::tool {

class OutputSink {
 public:
  explicit OutputSink(std::FILE* file) : file_(file) {}
  OutputSink(const OutputSink&) = delete;
  OutputSink& operator=(const OutputSink&) = delete;
  ~OutputSink() { flush(); }

  void write(std::string_view text) {
    buffer_ += text;
    if (buffer_.size() >= kFlushAt) flush();
  }
  void put(char c) {
    buffer_ += c;
    if (buffer_.size() >= kFlushAt) flush();
  }
  // Writes what is buffered; false once any write failed.
  bool flush();
  bool failed() const { return failed_; }
  // The errno of the first failed write.
  int error() const { return error_; }

 private:
  static constexpr std::size_t kFlushAt = 1 << 20;
  std::FILE* file_;
  std::string buffer_;
  bool failed_ = false;
  int error_ = 0;
};

}  // namespace fylo::tool
