// Directories through typed paths: changing into one, making and removing
// one, listing one against a pattern, its free space, and the status and
// removal of the files in it.
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <dirent.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "console/case_fold.h"
#include "console/file_pattern.h"
#include "console/file_system.h"

namespace fylo::console {
namespace {

// A link is reported only for a mode read with lstat; stat follows the link and gives the kind of
// its target.
FileKind kind_of(mode_t mode) {
  if (S_ISREG(mode)) return FileKind::kRegular;
  if (S_ISDIR(mode)) return FileKind::kDirectory;
  if (S_ISLNK(mode)) return FileKind::kLink;
  return FileKind::kOther;
}

FileStatus status_from(const struct stat& st) {
  return FileStatus{kind_of(st.st_mode), static_cast<std::int64_t>(st.st_size),
                    static_cast<std::int64_t>(st.st_mtime), FileId{st.st_dev, st.st_ino}};
}

// True when path is dir or lies inside it.
bool within(const std::string& path, const std::string& dir) {
  // The root already ends in a slash, so the test below, which looks for one after the prefix,
  // would miss "/home".
  if (path == "/") return true;
  // The slash after the prefix keeps siblings apart: "/a/b" contains "/a/b/c" but not "/a/bc".
  return dir.compare(0, path.size(), path) == 0 && (dir.size() == path.size() || dir[path.size()] == '/');
}

// Names in the order a reader expects: without regard to case, and by their
// bytes where they differ only in case.
bool less_by_name(const DirectoryEntry& a, const DirectoryEntry& b) {
  // The folded copy decides first and the raw bytes break ties, so two different names never
  // compare as equal.
  const auto folded = [](std::string name) {
    for (char& c : name) c = static_cast<char>(ascii_upper(static_cast<unsigned char>(c)));
    return name;
  };
  return std::pair(folded(a.name), std::string_view(a.name)) <
         std::pair(folded(b.name), std::string_view(b.name));
}

}  // namespace

std::optional<FileStatus> link_status(const std::string& path) {
  struct stat st {};
  // With lstat a link is described itself, even when its target is gone.
  if (::lstat(path.c_str(), &st) != 0) return std::nullopt;
  return status_from(st);
}

int remove_regular_file(const std::string& path) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0) return errno;
  // A link gets EPERM here, because lstat does not look through it to a regular target.
  if (!S_ISREG(st.st_mode)) return S_ISDIR(st.st_mode) ? EISDIR : EPERM;
  return ::unlink(path.c_str()) == 0 ? 0 : errno;
}

int FileSystem::change_directory(std::string_view typed) {
  const std::string path = resolve(typed);
  if (path.empty()) return ENOENT;
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return errno;
  if (!S_ISDIR(st.st_mode)) return ENOTDIR;
  // For a directory, X_OK asks whether names in it may be reached. The current directory is
  // replaced only after every check, so a failure leaves it as it was; the process's own working
  // directory is not touched.
  if (::access(path.c_str(), X_OK) != 0) return errno;
  current_directory_ = path;
  return 0;
}

int FileSystem::make_directory(std::string_view typed) const {
  const std::string path = resolve(typed);
  if (path.empty()) return ENOENT;
  return ::mkdir(path.c_str(), 0777) == 0 ? 0 : errno;
}

int FileSystem::remove_directory(std::string_view typed) const {
  const std::string path = resolve(typed);
  if (path.empty()) return ENOENT;
  // Later names resolve in the current directory, so it must stay.
  if (within(path, current_directory_)) return EBUSY;
  return ::rmdir(path.c_str()) == 0 ? 0 : errno;
}

DirectoryListing FileSystem::list(std::string_view typed_pattern) const {
  const PatternParts parts = split_pattern(typed_pattern);
  // A pattern such as "c:\letters\" has no name part and lists everything. The substitute also
  // guarantees that front() below has a character to read.
  const std::string_view pattern = parts.name.empty() ? std::string_view("*") : parts.name;
  DirectoryListing listing;
  listing.directory = resolve(parts.directory);
  if (listing.directory.empty()) {
    listing.error = ENOENT;
    return listing;
  }
  DIR* dir = ::opendir(listing.directory.c_str());
  if (!dir) {
    listing.error = errno;
    return listing;
  }
  // Dot files are listed only for a pattern that itself begins with a dot, such as ".*".
  const bool hidden_too = pattern.front() == '.';
  while (const dirent* entry = ::readdir(dir)) {
    const std::string_view name = entry->d_name;
    if (name == "." || name == ".." || (name.front() == '.' && !hidden_too)) continue;
    if (!name_matches(pattern, name)) continue;
    const std::string path = listing.directory + (listing.directory == "/" ? "" : "/") + std::string(name);
    struct stat st {};
    // The target's status is preferred; a link whose target is missing falls back to lstat and is
    // listed as a link.
    if (::stat(path.c_str(), &st) != 0 && ::lstat(path.c_str(), &st) != 0) continue;  // gone meanwhile
    listing.entries.push_back(DirectoryEntry{std::string(name), status_from(st)});
  }
  ::closedir(dir);
  std::sort(listing.entries.begin(), listing.entries.end(), less_by_name);
  return listing;
}

std::int64_t FileSystem::free_bytes(std::string_view typed) const {
  const std::string path = resolve(typed);
  struct statvfs vfs {};
  if (path.empty() || ::statvfs(path.c_str(), &vfs) != 0) return -1;
  // f_bavail counts the blocks open to ordinary users, in units of f_frsize, not f_bsize.
  return static_cast<std::int64_t>(vfs.f_bavail) * static_cast<std::int64_t>(vfs.f_frsize);
}

}  // namespace fylo::console
