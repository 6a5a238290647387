// Writing the sink's buffer out.
#include "fylotool/output_sink.h"

#include <cerrno>

namespace fylo::tool {

// Writes the buffer out, keeps the first failure's errno, and empties the buffer even then, so
// later text is dropped.
bool OutputSink::flush() {
  if (!failed_ && !buffer_.empty()) {
    if (std::fwrite(buffer_.data(), 1, buffer_.size(), file_) != buffer_.size() || std::fflush(file_) != 0) {
      failed_ = true;
      error_ = errno;
    }
  }
  buffer_.clear();
  return !failed_;
}

}  // namespace fylo::tool
