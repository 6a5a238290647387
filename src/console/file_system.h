// The file services that MS-DOS gave the program: names typed the PC way
// resolved on a Linux file system, and file handles that read, write, seek
// and report every failure as a value.
//
// A typed name may carry the drive C: (the root, "/"), separate directories
// with "/" or "\", and be relative to the FileSystem's current directory. Each
// path component is found on disk without regard to case, so CARDS.FYL finds
// cards.fyl; a component that does not exist keeps the typed spelling, so a
// new file is created with the name as typed.
//
// Directories are made, removed and changed into by typed paths too, and a
// directory is listed against a pattern (console/file_pattern.h) with the
// status of every entry.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "console/file_faults.h"
#include "console/shared_reader.h"

namespace fylo::console {

// What tells one file on disk from another, whatever name it was reached by.
struct FileId {
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  bool operator==(const FileId&) const = default;
};

enum class FileKind { kRegular, kDirectory, kLink, kOther };

// What changes whenever a file's bytes or its inode change: the file's
// identity, size, and last data and inode change times in nanoseconds.
struct FileStamp {
  FileId id;
  std::int64_t size = 0;
  std::int64_t modified_ns = 0;
  std::int64_t changed_ns = 0;
  bool operator==(const FileStamp&) const = default;
};

struct FileStatus {
  FileKind kind = FileKind::kOther;
  std::int64_t size = 0;
  std::int64_t modified = 0;  // seconds since the epoch
  FileId id;
};

// The status of a Linux path itself (a link is not followed); none when it
// does not exist.
std::optional<FileStatus> link_status(const std::string& path);
// Makes the directory and those above it that are missing, each readable by
// the user only. Returns 0 or the errno.
int make_private_directories(const std::string& path);
// Renames from over to, then commits the directory of to, so that the new
// name survives a crash. Returns 0 or the errno.
int replace_file(const std::string& from, const std::string& to);
// The current time of the clock that stamps files' change times, in
// nanoseconds: a change made later is stamped with no earlier time.
std::int64_t file_clock_ns();
// Removes a Linux path that names a regular file, never anything else.
// Returns 0 or the errno.
int remove_regular_file(const std::string& path);

// One entry of a directory: its name as on disk and the status of what it
// names (a link's target; the link itself when the target is missing).
struct DirectoryEntry {
  std::string name;
  FileStatus status;
};

struct DirectoryListing {
  int error = 0;          // the errno when the directory could not be read
  std::string directory;  // its Linux path
  std::vector<DirectoryEntry> entries;  // in the order of their names
};

// An open file. Move-only; the destructor closes it. Every operation returns
// a result to check: a count or offset, or -1 with error() telling why.
class File {
 public:
  // Sequential byte reads go through a chunk of this size.
  static constexpr std::size_t kChunkSize = 64 * 1024;

  File() = default;
  ~File();
  File(File&& other) noexcept;
  File& operator=(File&& other) noexcept;
  File(const File&) = delete;
  File& operator=(const File&) = delete;

  // Opens an existing file for reading and writing. A file the user may only
  // read, or whose mode bits give no write access (even to root), is opened
  // read-only, so that it can still be read; its writes fail.
  // Directories are refused. Reading a FIFO never waits: what has not
  // arrived counts as the end.
  static File open(const std::string& path);
  // Creates the file (emptying one that exists) for reading and writing.
  static File create(const std::string& path);
  // Creates a file that must not exist yet, for the user alone.
  static File create_new(const std::string& path);

  bool is_open() const { return fd_ >= 0; }
  bool read_only() const { return read_only_; }
  // The file this handle has open; none when it is closed.
  std::optional<FileId> id() const;
  // Its stamp now; none when it cannot be told.
  std::optional<FileStamp> stamp() const;
  // The errno of the last failure (0 when none).
  int error() const { return error_; }
  // Forgets the last failure, so that error() tells whether the next
  // operations fail (read_byte gives -1 for the end and a failure alike).
  void clear_error() { error_ = 0; }

  // Reads up to buffer.size() bytes at the current offset; fewer only at the
  // end of the file. Returns the count (0 at the end) or -1.
  [[nodiscard]] std::int64_t read(std::span<std::uint8_t> buffer);
  // Reads up to buffer.size() bytes at offset, fewer only at the end of the
  // file, in one call that leaves the current offset where it was.
  [[nodiscard]] std::int64_t read_at(std::int64_t offset, std::span<std::uint8_t> buffer);
  // The reads at an offset that found their bytes not in memory and had to
  // wait for the disk: a reader of scattered records can then ask for the
  // next ones ahead (will_need).
  std::uint64_t reads_waited() const { return reads_waited_; }
  // Writes all the bytes at the current offset. Returns the count written,
  // fewer than asked when the disk filled up part way, or -1.
  [[nodiscard]] std::int64_t write(std::span<const std::uint8_t> bytes);
  // Returns the new offset or -1.
  [[nodiscard]] std::int64_t seek(std::int64_t offset);
  [[nodiscard]] std::int64_t seek_end();
  // The current offset, or -1.
  [[nodiscard]] std::int64_t tell();
  // The size in bytes, or -1.
  [[nodiscard]] std::int64_t size();
  // Who owns the file, and its permission bits (st_mode & 07777).
  struct Ownership {
    std::uint32_t owner = 0;
    std::uint32_t mode = 0;
  };
  [[nodiscard]] std::optional<Ownership> ownership();
  // The next byte at the current offset (0-255), or -1 at the end or on a
  // failure. Reads the disk a chunk at a time; mixing it with the other
  // operations is safe.
  [[nodiscard]] int read_byte() {
    if (chunk_ && chunk_pos_ < chunk_end_) return (*chunk_)[chunk_pos_++];
    return refill_and_read_byte();
  }
  // A handle for reading this file from other threads (console/
  // shared_reader.h); a closed one for a pipe, when the system gives no
  // descriptor, and when faults are planned, which only this handle's
  // reads play out.
  SharedReader shared_reader() const;
  // Tells the system that the bytes at offset will be read soon, so that
  // they are on their way from the disk before they are asked for.
  void will_need(std::int64_t offset, std::int64_t length) const;
  // Commits the file's data to the disk (fdatasync). Returns 0 or -1.
  [[nodiscard]] int sync();
  // Cuts the file to size bytes (an append that failed part way taken
  // back). Returns 0 or -1.
  [[nodiscard]] int truncate(std::int64_t size);
  // False when the file has been deleted (or renamed over) since it was
  // opened: what is written to it then reaches no file on the disk.
  bool linked();
  // Takes an advisory lock on the whole file, so that a second program does
  // not write the same card file at once. False when another holds it.
  // Closing the file releases it. Shared locks, which readers take, keep
  // out the exclusive one of a writer, and each other not.
  enum class LockKind { kExclusive, kShared };
  [[nodiscard]] bool try_lock(LockKind kind = LockKind::kExclusive);
  void close();
  // The faults a test planned for this file (see file_faults.h).
  void inject(std::shared_ptr<FileFaults> faults) { faults_ = std::move(faults); }

 private:
  explicit File(int fd, bool read_only) : fd_(fd), read_only_(read_only) {}
  // Creates the file at path, opened with these flags added and this mode.
  static File create_with(const std::string& path, int flags, int mode);
  int refill_and_read_byte();
  // Gives up the chunk, moving the descriptor's offset to the logical one.
  bool drop_chunk();
  std::int64_t fail();
  bool check_open();
  // The logical offset, as tell() gives it but without a failure.
  std::int64_t logical_offset() const;
  // With a fault planned: false (errno set) when reading count bytes here
  // (or at offset at) fails.
  bool read_allowed(std::size_t count) { return read_allowed_at(logical_offset(), count); }
  bool read_allowed_at(std::int64_t at, std::size_t count);
  // With a fault planned: how many of count bytes may be written here.
  std::size_t writable(std::size_t count);

  int fd_ = -1;
  bool read_only_ = false;
  bool pipe_ = false;  // a FIFO: its reads never wait, its writes do
  int error_ = 0;
  // The chunk holds the bytes from chunk_offset_; the logical offset is
  // chunk_offset_ + chunk_pos_, while the descriptor stands at the chunk's end.
  std::unique_ptr<std::array<std::uint8_t, kChunkSize>> chunk_;
  std::int64_t chunk_offset_ = 0;
  std::size_t chunk_pos_ = 0;
  std::size_t chunk_end_ = 0;
  std::shared_ptr<FileFaults> faults_;
  std::uint64_t reads_waited_ = 0;
  bool tell_waits_ = true;  // the system can read without waiting (RWF_NOWAIT)
};

// The current directory and the rules for typed names.
class FileSystem {
 public:
  // Starts in the process's working directory.
  FileSystem();
  // Starts in the given absolute directory.
  explicit FileSystem(std::string current_directory);

  const std::string& current_directory() const { return current_directory_; }
  // Where Fylo was started; changing the directory does not move it (the
  // printer ports live there).
  const std::string& start_directory() const { return start_directory_; }

  // The directory commands: each returns 0 or the errno (ENOENT for a drive
  // other than C:). Changing makes typed names resolve in that directory.
  // Removing the current directory, or one that holds it, is refused.
  int change_directory(std::string_view typed);
  int make_directory(std::string_view typed) const;
  int remove_directory(std::string_view typed) const;

  // The entries of the pattern's directory whose names match its name part
  // (every name when it is empty). "." and ".." are left out, and so are the
  // names that begin with "." unless the pattern does.
  DirectoryListing list(std::string_view typed_pattern) const;
  // The bytes free to the user on the file system of a typed path; -1 when
  // it cannot be told.
  std::int64_t free_bytes(std::string_view typed) const;

  // The Linux path for a typed name (code page 437, spelled in UTF-8 on the
  // disk); empty for a drive other than C:.
  std::string resolve(std::string_view typed) const;
  File open(std::string_view typed) const;
  File create(std::string_view typed) const;
  // File::open and File::create of a resolved path, through this file system,
  // so that a test's faults reach the files it opens.
  File open_path(const std::string& path) const;
  File create_path(const std::string& path) const;
  bool exists(std::string_view typed) const;
  // Renames the file at from over the one at to, then commits the directory,
  // so that the new name survives a crash. Returns 0 or the errno.
  int replace_path(const std::string& from, const std::string& to) const;
  // Removes the file at path; false when it cannot (absent included).
  bool remove_path(const std::string& path) const;

  // Tests: the faults of the files opened from now on.
  void inject_faults(std::shared_ptr<FaultPlan> plan) { faults_ = std::move(plan); }

 private:
  File with_faults(File file, const std::string& path) const;

  std::string start_directory_;
  std::string current_directory_;
  std::shared_ptr<FaultPlan> faults_;
};

}  // namespace fylo::console
