// File handles over POSIX descriptors, and typed names resolved the way the
// PC found them: one drive, either slash, and no regard to case.
#include "console/file_system.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/uio.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <optional>
#include <vector>

#include "console/case_fold.h"
#include "console/cp437.h"

namespace fylo::console {
namespace {

// The sizes are compared first, so the loop can index both names by the length of one.
bool same_ignoring_case(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (ascii_upper(static_cast<unsigned char>(a[i])) != ascii_upper(static_cast<unsigned char>(b[i])))
      return false;
  }
  return true;
}

std::string join(const std::string& directory, std::string_view name) {
  std::string path = directory;
  if (path.empty() || path.back() != '/') path += '/';
  path += name;
  return path;
}

// The spelling on disk of the entry of directory that matches name: the exact
// spelling when it exists, else the first case-insensitive match in byte
// order (so that the choice among several does not depend on the directory).
std::optional<std::string> find_entry(const std::string& directory, std::string_view name) {
  struct stat st {};
  // An exact match spares the directory scan. lstat lets a link with a missing target count as an
  // entry.
  if (::lstat(join(directory, name).c_str(), &st) == 0) return std::string(name);
  DIR* dir = ::opendir(directory.c_str());
  if (!dir) return std::nullopt;
  std::optional<std::string> best;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string_view candidate = entry->d_name;
    // For "readme" with both "Readme" and "README" on disk, "README" wins, since "E" sorts before
    // "e".
    if (same_ignoring_case(candidate, name) && (!best || candidate < *best))
      best = std::string(candidate);
  }
  ::closedir(dir);
  return best;
}

std::string working_directory() {
  std::vector<char> buffer(4096);
  while (!::getcwd(buffer.data(), buffer.size())) {
    // Only a buffer that is too small is worth another try; after any other error names resolve
    // from the root.
    if (errno != ERANGE) return "/";
    buffer.resize(buffer.size() * 2);
  }
  return buffer.data();
}

}  // namespace

// ---- File ----

File::~File() { close(); }

File::File(File&& other) noexcept { *this = std::move(other); }

File& File::operator=(File&& other) noexcept {
  // Without this test a self-move would close the descriptor it is meant to keep.
  if (this != &other) {
    close();
    fd_ = other.fd_;
    read_only_ = other.read_only_;
    pipe_ = other.pipe_;
    error_ = other.error_;
    chunk_ = std::move(other.chunk_);
    chunk_offset_ = other.chunk_offset_;
    chunk_pos_ = other.chunk_pos_;
    chunk_end_ = other.chunk_end_;
    faults_ = std::move(other.faults_);
    reads_waited_ = other.reads_waited_;
    tell_waits_ = other.tell_waits_;
    // The source gives up the descriptor, or its destructor would close it under the new owner.
    // Its chunk positions are cleared because its buffer has moved away.
    other.fd_ = -1;
    other.chunk_pos_ = other.chunk_end_ = 0;
  }
  return *this;
}

File File::open(const std::string& path) {
  bool read_only = false;
  int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
  // Only a refusal of write access leads to the read-only try; a missing file, for one, keeps its
  // first error.
  if (fd < 0 && (errno == EACCES || errno == EROFS || errno == EPERM)) {
    fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    read_only = true;
  }
  File file;
  if (fd < 0) {
    file.error_ = errno;
    return file;
  }
  struct stat st {};
  // A directory can be opened for reading, so the fallback above may have produced one.
  if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
    ::close(fd);
    file.error_ = EISDIR;
    return file;
  }
  // A file whose mode gives no one write access is read-only for root too,
  // who could otherwise write it: the user said it is not to be changed.
  if (!read_only && S_ISREG(st.st_mode) && (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) {
    const int reader = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    // If the second open fails, the first descriptor stays in use and the file still counts as
    // writable.
    if (reader >= 0) {
      ::close(fd);
      fd = reader;
      read_only = true;
    }
  }
  // A pipe (a printer port made a FIFO, say) must not stop the program when
  // it has nothing to read: its reads find the end instead.
  file.pipe_ = S_ISFIFO(st.st_mode) && ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK) == 0;
  file.fd_ = fd;
  file.read_only_ = read_only;
  return file;
}

// The flags decide what happens to an existing file: O_TRUNC empties it, O_EXCL makes the open
// fail with EEXIST. The umask may remove bits from mode.
File File::create_with(const std::string& path, int flags, int mode) {
  File file;
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | flags, static_cast<mode_t>(mode));
  if (fd < 0) {
    file.error_ = errno;
    return file;
  }
  file.fd_ = fd;
  return file;
}

File File::create(const std::string& path) { return create_with(path, O_TRUNC, 0666); }

File File::create_new(const std::string& path) { return create_with(path, O_EXCL, 0600); }

bool File::check_open() {
  if (fd_ >= 0) return true;
  // This replaces the error a failed open left in error_, so that one must be read before any
  // further call.
  error_ = EBADF;
  return false;
}

// Must follow the failed call directly, before another system call can change errno. Injected
// faults set errno themselves and then come through here too.
std::int64_t File::fail() {
  error_ = errno;
  return -1;
}

std::int64_t File::logical_offset() const {
  // With a chunk loaded the descriptor already stands at the chunk's end, ahead of the reader. A
  // chunk from offset 4096 with 10 bytes handed out gives 4106.
  if (chunk_end_ > 0) return chunk_offset_ + static_cast<std::int64_t>(chunk_pos_);
  return ::lseek(fd_, 0, SEEK_CUR);
}

bool File::read_allowed_at(std::int64_t at, std::size_t count) {
  if (!faults_ || faults_->read_error_at < 0) return true;
  // The range is half open: a read of 10 bytes at 100 fails for a planned offset of 100 to 109,
  // but not for 110.
  if (at <= faults_->read_error_at && faults_->read_error_at < at + static_cast<std::int64_t>(count)) {
    errno = EIO;
    return false;
  }
  return true;
}

// Returns how many of count bytes the planned faults let through and sets errno only when that is
// fewer. At offset 100, 50 bytes with write_error_at 120 are cut to 20 with EIO; if space_left is
// 5, they are cut again to 5 and errno becomes ENOSPC.
std::size_t File::writable(std::size_t count) {
  if (!faults_) return count;
  if (faults_->write_error_at >= 0) {
    const std::int64_t at = logical_offset();
    if (at + static_cast<std::int64_t>(count) > faults_->write_error_at) {
      errno = EIO;
      count = static_cast<std::size_t>(std::max<std::int64_t>(faults_->write_error_at - at, 0));
    }
  }
  if (faults_->space_left >= 0 && static_cast<std::int64_t>(count) > faults_->space_left) {
    errno = ENOSPC;
    count = static_cast<std::size_t>(faults_->space_left);
  }
  return count;
}

// Moves the descriptor back from the chunk's end to the reader's position. Reads into a buffer,
// writes and truncation call it first, or they would work from the read-ahead offset or leave old
// bytes in the chunk.
bool File::drop_chunk() {
  if (chunk_pos_ == chunk_end_ && chunk_end_ == 0) return true;
  const std::int64_t logical = chunk_offset_ + static_cast<std::int64_t>(chunk_pos_);
  chunk_pos_ = chunk_end_ = 0;
  if (::lseek(fd_, logical, SEEK_SET) < 0) {
    error_ = errno;
    return false;
  }
  return true;
}

// Returns the next byte as 0-255, or -1 at the end and on failure alike; only a failure sets
// error_. The chunk must be used up before the call, because its full length is added to
// chunk_offset_ and any bytes left in it would be skipped.
int File::refill_and_read_byte() {
  if (!check_open()) return -1;
  if (pipe_) {  // no offsets to keep a chunk by: a byte at a time
    std::uint8_t byte = 0;
    ssize_t n;
    do {
      n = ::read(fd_, &byte, 1);
    } while (n < 0 && errno == EINTR);
    // EAGAIN means the pipe is empty at the moment, which is reported as the end and not as an
    // error.
    if (n < 0 && errno != EAGAIN) fail();
    return n == 1 ? byte : -1;
  }
  if (!chunk_) chunk_ = std::make_unique<std::array<std::uint8_t, kChunkSize>>();
  if (chunk_end_ > 0) {
    // The descriptor stands right behind the old chunk, so the new offset follows without a system
    // call.
    chunk_offset_ += static_cast<std::int64_t>(chunk_end_);
  } else {
    const off_t here = ::lseek(fd_, 0, SEEK_CUR);
    if (here < 0) return static_cast<int>(fail());
    chunk_offset_ = here;
  }
  // Cleared before the read, so that at the end of the file no old chunk remains and the position
  // is the descriptor's own.
  chunk_pos_ = chunk_end_ = 0;
  if (!read_allowed(1)) return static_cast<int>(fail());
  ssize_t n;
  do {
    n = ::read(fd_, chunk_->data(), chunk_->size());
  } while (n < 0 && errno == EINTR);
  // A planned read error ends the chunk before its offset.
  if (n > 0 && faults_ && faults_->read_error_at >= chunk_offset_ &&
      faults_->read_error_at < chunk_offset_ + n)
    n = static_cast<ssize_t>(faults_->read_error_at - chunk_offset_);
  if (n < 0) return static_cast<int>(fail());
  if (n == 0) return -1;
  chunk_end_ = static_cast<std::size_t>(n);
  return (*chunk_)[chunk_pos_++];
}

// Keeps reading until the buffer is full, since one system call may deliver less. A smaller count
// therefore means the end of the file or an empty pipe. A failure returns -1 even when some bytes
// have already arrived.
std::int64_t File::read(std::span<std::uint8_t> buffer) {
  if (!check_open()) return -1;
  if (!drop_chunk()) return -1;
  if (!read_allowed(buffer.size())) return fail();
  std::size_t done = 0;
  while (done < buffer.size()) {
    const ssize_t n = ::read(fd_, buffer.data() + done, buffer.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      if (pipe_ && errno == EAGAIN) break;
      return fail();
    }
    if (n == 0) break;
    done += static_cast<std::size_t>(n);
  }
  return static_cast<std::int64_t>(done);
}

// Each read carries its own offset, so the file position and the chunk stay as they are and
// sequential reading can go on around it.
std::int64_t File::read_at(std::int64_t offset, std::span<std::uint8_t> buffer) {
  if (!check_open()) return -1;
  if (pipe_ || offset < 0) {  // no offsets to read at
    error_ = pipe_ ? ESPIPE : EINVAL;
    return -1;
  }
  if (!read_allowed_at(offset, buffer.size())) return fail();
  std::size_t done = 0;
  bool waited = false;
  while (done < buffer.size()) {
    const auto at = static_cast<off_t>(offset + static_cast<std::int64_t>(done));
    iovec piece{buffer.data() + done, buffer.size() - done};
    ssize_t n = -1;
    if (tell_waits_ && !waited) {
      // First without waiting for the disk, to learn whether the bytes were
      // in memory; a system that cannot tell reads as it always does.
      n = ::preadv2(fd_, &piece, 1, at, RWF_NOWAIT);
      if (n < 0 && errno == EINTR) continue;
      // EAGAIN says the bytes are not in memory. Any other error is taken to mean that the system
      // cannot tell, and the probing stops for this file; pread below then does the work in the
      // same pass.
      if (n < 0 && errno != EAGAIN) tell_waits_ = false;
      waited = n < 0 && tell_waits_;
    }
    // n is still -1 when the probe was skipped, so this covers that case as well as a failed
    // probe.
    if (n < 0) n = ::pread(fd_, piece.iov_base, piece.iov_len, at);
    if (n < 0) {
      if (errno == EINTR) continue;
      return fail();
    }
    if (n == 0) break;
    done += static_cast<std::size_t>(n);
  }
  // Counts calls, not pieces. If 8192 bytes are asked for and only the first 4096 are in memory,
  // the probe delivers those, the next probe gets EAGAIN, pread fetches the rest, and the count
  // rises by one.
  if (waited) ++reads_waited_;
  return static_cast<std::int64_t>(done);
}

// A failure after some bytes returns their number with error_ set; -1 means that none were
// written. Callers must compare the result with the size they passed to notice a short write.
std::int64_t File::write(std::span<const std::uint8_t> bytes) {
  if (!check_open()) return -1;
  if (!drop_chunk()) return -1;
  // Zero is a used-up allowance, while a negative value sets no limit.
  if (faults_ && faults_->writes_left == 0) {
    error_ = EIO;
    return -1;
  }
  if (faults_ && faults_->writes_left > 0) --faults_->writes_left;
  if (const std::size_t allowed = writable(bytes.size()); allowed < bytes.size()) {
    // Saved because the nested write makes system calls that may change errno.
    const int planned = errno;
    // The nested call passes its own check, as its size is just what is allowed. With space_left
    // 5, a write of 8 bytes puts down 5 and returns 5 with ENOSPC; the next one returns -1.
    const std::int64_t done = allowed == 0 ? 0 : write(bytes.first(allowed));
    if (faults_->space_left >= 0) faults_->space_left = 0;
    error_ = planned;
    return done > 0 ? done : -1;
  }
  if (faults_ && faults_->space_left >= 0) faults_->space_left -= static_cast<std::int64_t>(bytes.size());
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      if (pipe_ && errno == EAGAIN) {  // writes to a pipe wait for its reader
        // The descriptor of a pipe does not block, so the wait for room happens here, without a
        // time limit.
        pollfd out{fd_, POLLOUT, 0};
        if (::poll(&out, 1, -1) >= 0) continue;
      }
      error_ = errno;
      return done > 0 ? static_cast<std::int64_t>(done) : -1;
    }
    if (n == 0) break;
    done += static_cast<std::size_t>(n);
  }
  return static_cast<std::int64_t>(done);
}

std::int64_t File::seek(std::int64_t offset) {
  if (!check_open()) return -1;
  if (offset < 0) {
    error_ = EINVAL;
    return -1;
  }
  // A seek inside the chunk keeps it: readers that go back to a record they
  // have just passed do not read the disk again.
  if (chunk_end_ > 0 && offset >= chunk_offset_ &&
      offset <= chunk_offset_ + static_cast<std::int64_t>(chunk_end_)) {
    // The chunk's end counts as inside: with 100 bytes from offset 4096, a seek to 4196 sets the
    // position to 100 and the next byte read refills.
    chunk_pos_ = static_cast<std::size_t>(offset - chunk_offset_);
    return offset;
  }
  // The chunk is simply discarded: the absolute seek that follows makes drop_chunk's own seek
  // needless.
  chunk_pos_ = chunk_end_ = 0;
  const off_t at = ::lseek(fd_, offset, SEEK_SET);
  return at < 0 ? fail() : at;
}

std::int64_t File::seek_end() {
  if (!check_open()) return -1;
  chunk_pos_ = chunk_end_ = 0;
  const off_t at = ::lseek(fd_, 0, SEEK_END);
  return at < 0 ? fail() : at;
}

std::int64_t File::tell() {
  if (!check_open()) return -1;
  // The descriptor's offset would be too far ahead while a chunk is loaded.
  if (chunk_end_ > 0) return chunk_offset_ + static_cast<std::int64_t>(chunk_pos_);
  const off_t at = ::lseek(fd_, 0, SEEK_CUR);
  return at < 0 ? fail() : at;
}

std::int64_t File::size() {
  if (!check_open()) return -1;
  struct stat st {};
  if (::fstat(fd_, &st) != 0) return fail();
  return st.st_size;
}

std::optional<File::Ownership> File::ownership() {
  if (!check_open()) return std::nullopt;
  struct stat st {};
  if (::fstat(fd_, &st) != 0) {
    fail();
    return std::nullopt;
  }
  // The mask removes the file type and keeps the permission bits with set-user-ID, set-group-ID
  // and sticky.
  return Ownership{static_cast<std::uint32_t>(st.st_uid), static_cast<std::uint32_t>(st.st_mode & 07777)};
}

int File::sync() {
  if (!check_open()) return -1;
  if (faults_ && (faults_->fail_sync || faults_->syncs_left == 0)) {
    errno = EIO;
    return static_cast<int>(fail());
  }
  // A count of 2 lets two syncs through and fails the third; a negative one is left alone and sets
  // no limit.
  if (faults_ && faults_->syncs_left > 0) --faults_->syncs_left;
  // fdatasync writes the data and what is needed to read it back, such as a new size, but may
  // leave the times for later.
  return ::fdatasync(fd_) == 0 ? 0 : static_cast<int>(fail());
}

int File::truncate(std::int64_t size) {
  // The chunk may hold bytes beyond the new end, so it goes first. The file position does not
  // change, even if it now lies past the end.
  if (!check_open() || !drop_chunk()) return -1;
  return ::ftruncate(fd_, static_cast<off_t>(size)) == 0 ? 0 : static_cast<int>(fail());
}

bool File::linked() {
  if (fd_ < 0) return true;  // nothing deleted: its writes fail as they are
  struct stat st {};
  // A link count of zero means that the file was deleted while open. When the status cannot be
  // read, the file is taken as still linked.
  return ::fstat(fd_, &st) != 0 || st.st_nlink > 0;
}

std::optional<FileId> File::id() const {
  struct stat st {};
  if (fd_ < 0 || ::fstat(fd_, &st) != 0) return std::nullopt;
  return FileId{st.st_dev, st.st_ino};
}

std::optional<FileStamp> File::stamp() const {
  struct stat st {};
  if (fd_ < 0 || ::fstat(fd_, &st) != 0) return std::nullopt;
  constexpr std::int64_t kBillion = 1000000000;
  // Each time becomes one number of nanoseconds: 5 s and 250 ns give 5000000250. The change time
  // is included because it moves even when a program sets the modification time back.
  return FileStamp{{st.st_dev, st.st_ino},
                   st.st_size,
                   st.st_mtim.tv_sec * kBillion + st.st_mtim.tv_nsec,
                   st.st_ctim.tv_sec * kBillion + st.st_ctim.tv_nsec};
}

SharedReader File::shared_reader() const {
  // A reader on its own descriptor would bypass the planned faults, and a pipe has no offsets to
  // read at, so both get an empty reader.
  if (fd_ < 0 || pipe_ || faults_) return {};
  // The duplicate outlives close() but shares the file offset, so a plain read or seek through it
  // would move this file too. It also keeps a lock from try_lock held until it is closed.
  return SharedReader(::fcntl(fd_, F_DUPFD_CLOEXEC, 0));
}

void File::will_need(std::int64_t offset, std::int64_t length) const {
  // Only a hint, so its result is ignored. A length of 0 is kept out because posix_fadvise takes
  // it as "to the end of the file".
  if (fd_ >= 0 && length > 0) (void)::posix_fadvise(fd_, offset, length, POSIX_FADV_WILLNEED);
}

bool File::try_lock(LockKind kind) {
  if (!check_open()) return false;
  // LOCK_NB makes a lock held elsewhere fail at once with EWOULDBLOCK. The lock belongs to this
  // opening of the file, so a second open of the same file conflicts even within one process.
  if (::flock(fd_, (kind == LockKind::kShared ? LOCK_SH : LOCK_EX) | LOCK_NB) == 0) return true;
  fail();
  return false;
}

void File::close() {
  if (fd_ >= 0) ::close(fd_);
  // Marks the file closed, so that the destructor after an explicit close does nothing. error_ is
  // kept and can still be read.
  fd_ = -1;
  read_only_ = false;
  pipe_ = false;
  chunk_.reset();
  chunk_offset_ = 0;
  chunk_pos_ = chunk_end_ = 0;
}

// ---- FileSystem ----

FileSystem::FileSystem() : FileSystem(working_directory()) {}

// The copy must happen before the move, which holds only while start_directory_ is declared ahead
// of current_directory_.
FileSystem::FileSystem(std::string current_directory)
    : start_directory_(current_directory), current_directory_(std::move(current_directory)) {}

// Builds the path component by component and replaces each by its spelling on disk. In /home/u,
// "C:letters\..\notes.fyl" steps into letters, back out, and ends as /home/u/ plus the name as
// found. An empty result means a drive other than C.
std::string FileSystem::resolve(std::string_view typed) const {
  // Typed names are code page 437; the file system's are UTF-8.
  std::string name = cp437_name_to_utf8(typed);
  std::replace(name.begin(), name.end(), '\\', '/');
  std::string_view rest = name;
  if (rest.size() >= 2 && rest[1] == ':') {
    const char drive = rest[0];
    if (drive != 'C' && drive != 'c') return {};
    rest.remove_prefix(2);  // "C:NAME" is NAME in the current directory of the one drive
  }
  std::string path = !rest.empty() && rest[0] == '/' ? std::string("/") : current_directory_;
  bool on_disk = true;  // every component so far exists, so the next may be looked up
  while (!rest.empty()) {
    const std::size_t slash = rest.find('/');
    const std::string_view component = rest.substr(0, slash);
    rest = slash == std::string_view::npos ? std::string_view{} : rest.substr(slash + 1);
    if (component.empty() || component == ".") continue;
    if (component == "..") {
      const std::size_t last = path.find_last_of('/');
      // The parent is found in the text alone, so after a link ".." leads back to the directory
      // holding the link, not to its target's parent. "/home" shrinks to "/", and the root stays
      // the root.
      path.resize(last == 0 || last == std::string::npos ? 1 : last);
      continue;
    }
    std::string spelling(component);
    // A name not found keeps its typed spelling, which is how a new file gets its name. Everything
    // below a missing directory is taken as typed too, without further look-ups.
    if (on_disk) {
      if (auto found = find_entry(path, component))
        spelling = *found;
      else
        on_disk = false;
    }
    path = join(path, spelling);
  }
  return path;
}

File FileSystem::open(std::string_view typed) const {
  const std::string path = resolve(typed);
  if (path.empty()) {
    errno = ENOENT;
    // Opening an empty path fails with ENOENT, which yields a closed File carrying that error.
    return File::open("");
  }
  return open_path(path);
}

File FileSystem::create(std::string_view typed) const {
  const std::string path = resolve(typed);
  if (path.empty()) return File::open("");  // no such drive: fails with ENOENT
  return create_path(path);
}

File FileSystem::open_path(const std::string& path) const { return with_faults(File::open(path), path); }

File FileSystem::create_path(const std::string& path) const {
  if (faults_)
    if (const auto faults = faults_->match(path); faults && faults->refuse_create) {
      errno = EACCES;
      return File::open("");
    }
  return with_faults(File::create(path), path);
}

File FileSystem::with_faults(File file, const std::string& path) const {
  if (faults_ && file.is_open())
    if (auto faults = faults_->match(path)) file.inject(std::move(faults));
  return file;
}

// Only the file's name is upper-cased, so a key with small letters matches nothing. The map is
// sorted, so the shortest fitting key wins: with keys CARDS and CARDS.NDX, "cards.ndx" gets the
// faults of CARDS.
std::shared_ptr<FileFaults> FaultPlan::match(const std::string& path) const {
  const std::size_t slash = path.find_last_of('/');
  std::string own = path.substr(slash == std::string::npos ? 0 : slash + 1);
  for (char& c : own) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  for (const auto& [name, faults] : faults_)
    if (own.starts_with(name)) return faults;
  return nullptr;
}

int FileSystem::replace_path(const std::string& from, const std::string& to) const {
  return replace_file(from, to);
}

// The rename swaps the file in one step, and syncing the directory makes the new name last through
// a power loss. The contents of from are not synced here. An error from the second part comes back
// although the new file is already in place.
int replace_file(const std::string& from, const std::string& to) {
  if (::rename(from.c_str(), to.c_str()) != 0) return errno;
  const std::size_t slash = to.find_last_of('/');
  // "a.fyl" gives ".", "/a.fyl" gives "/", and "/x/a.fyl" gives "/x".
  const std::string directory = slash == std::string::npos ? std::string(".")
                                : slash == 0                ? std::string("/")
                                                            : to.substr(0, slash);
  const int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return errno;
  // errno is taken before the close below can change it.
  const int synced = ::fsync(fd) == 0 ? 0 : errno;
  ::close(fd);
  // Some file systems cannot sync a directory; the rename itself stands.
  return synced == EINVAL ? 0 : synced;
}

// Makes missing parents first by calling itself on the path before the last slash. Directories
// that already exist keep their mode; new ones are open to their owner only.
int make_private_directories(const std::string& path) {
  struct stat st {};
  if (path.empty() || ::stat(path.c_str(), &st) == 0) return path.empty() || S_ISDIR(st.st_mode) ? 0 : ENOTDIR;
  const std::size_t slash = path.find_last_of('/');
  // A slash at position 0 is the root, where the recursion ends.
  if (slash != std::string::npos && slash > 0)
    if (const int error = make_private_directories(path.substr(0, slash)); error != 0) return error;
  // EEXIST counts as success, since another process may have made the directory after the stat
  // above.
  return ::mkdir(path.c_str(), 0700) == 0 || errno == EEXIST ? 0 : errno;
}

std::int64_t file_clock_ns() {
  timespec now{};
  ::clock_gettime(CLOCK_REALTIME_COARSE, &now);
  // The same unit as the times in File::stamp, so the two can be compared. The coarse clock
  // advances in steps, so calls close together may return the same value.
  return static_cast<std::int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
}

// unlink removes a link itself, not its target, and refuses a directory.
bool FileSystem::remove_path(const std::string& path) const { return ::unlink(path.c_str()) == 0; }

bool FileSystem::exists(std::string_view typed) const {
  const std::string path = resolve(typed);
  struct stat st {};
  // Directories count as existing; a link whose target is missing does not, because stat follows
  // it.
  return !path.empty() && ::stat(path.c_str(), &st) == 0;
}

}  // namespace fylo::console
