// Faults a test injects into the files a FileSystem opens, in the manner of
// a fault-injecting file environment: a read error at an offset, a write
// that stops short, no space left after some bytes, a failing sync. The
// program itself never sets any.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace fylo::console {

struct FileFaults {
  std::int64_t read_error_at = -1;   // a read that would reach this offset fails (EIO)
  std::int64_t write_error_at = -1;  // a write stops short at this offset (EIO)
  std::int64_t space_left = -1;      // bytes that may still be written; then ENOSPC
  bool fail_sync = false;            // sync fails (EIO)
  int syncs_left = -1;               // syncs that succeed; every later one fails (EIO)
  // Write calls that still reach the disk; after them every write fails
  // (EIO), leaving the files as a kill at that instant would. Shared by the
  // files of one name, it counts the writes of a card file and its index
  // together.
  std::int64_t writes_left = -1;
  bool refuse_create = false;        // the file cannot be created (EACCES)
};

// The faults of each file by name: a file whose own name (the last path
// component, upper-cased) starts with the key gets them, so that a file
// written beside another under a longer name (a new index) gets them too.
// The faults are shared with the open files, so that a test may change them
// after a file is open.
class FaultPlan {
 public:
  std::shared_ptr<FileFaults> faults_for(std::string_view name) {
    auto& entry = faults_[std::string(name)];
    if (!entry) entry = std::make_shared<FileFaults>();
    return entry;
  }
  FileFaults& operator[](std::string_view name) { return *faults_for(name); }
  // The faults for the file at path, or null when none were planned.
  std::shared_ptr<FileFaults> match(const std::string& path) const;

 private:
  std::map<std::string, std::shared_ptr<FileFaults>, std::less<>> faults_;
};

}  // namespace fylo::console
