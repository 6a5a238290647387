// What a storage operation did: ok, or the kind of failure, the system's
// text for it, the file it concerns and the errno where the system gave one.
// Storage never shows these itself; the command the user runs does.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace fylo::storage {

enum class Failure {
  kNone,
  kOpen,
  kRead,
  kWrite,
  kNoSpace,   // a short write: the disk filled part way
  kSync,
  kSeek,
  kDamaged,   // the bytes on disk cannot be what the format allows
  kNoIndex,   // the operation needs an index the file does not have
  kNoRecord,  // no record at that number: nothing to read, nothing wrong
  kLeftover,  // the record is stored, but clearing up after it failed
  kStopped,   // long work stopped on request before its end: nothing failed, no text
};

class [[nodiscard]] Status {
 public:
  Status() = default;
  Status(Failure kind, std::string_view text, std::string file = {}, int error = 0)
      : kind_(kind), text_(text), file_(std::move(file)), error_(error) {}

  bool ok() const { return kind_ == Failure::kNone; }
  // A record write did store the record (ok, or only clearing up after it failed).
  bool stored() const { return ok() || kind_ == Failure::kLeftover; }
  Failure kind() const { return kind_; }
  // The system's own text for the failure, as the user sees it.
  std::string_view message() const { return text_; }
  const std::string& file() const { return file_; }
  int error() const { return error_; }
  // The system's reason for errno, empty when there is none.
  std::string reason() const;

 private:
  Failure kind_ = Failure::kNone;
  std::string_view text_;
  std::string file_;
  int error_ = 0;
};

// A read: its status, the bytes stored (with the zero byte that ends a
// text), whether the file ended, and where a sequential read's record began.
struct [[nodiscard]] ReadResult {
  Status status;
  std::size_t length = 0;
  bool end_of_file = false;
  std::int64_t position = 0;

  bool ok() const { return status.ok(); }
  // A read that went well and stored length bytes.
  static ReadResult of_length(std::size_t length) {
    ReadResult result;
    result.length = length;
    return result;
  }
};

}  // namespace fylo::storage
