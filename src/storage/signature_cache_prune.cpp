// Pruning the cache files' directory of the caches whose indexes are gone
// and of what builds killed part way left. Each entry is judged by its name
// first, then by its status and, for a cache, by its header alone, so that a
// directory of a few hundred caches costs a few hundred small reads.
//
// Every decision keeps what it cannot be sure of: a cache whose index still
// exists with its inode may be in use by another Fylo, whatever its stamp; a
// cache of another format version cannot say whose it is; a path that cannot
// be looked up (no permission, a disk that fails) may still name its index.
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <optional>
#include <string_view>

#include "storage/signature_cache.h"
#include "storage/signature_cache_format.h"
#include "storage/signature_cache_header.h"

namespace fylo::storage {

namespace format = signature_cache_format;

namespace {

// A ".new" older than this is not a build in progress, whoever made it.
constexpr std::int64_t kNewFileLifetimeNs = 24LL * 3600 * 1000000000;

// A number as the cache names write it: decimal, no sign, no leading zero.
std::optional<std::uint64_t> parse_decimal(std::string_view text) {
  if (text.empty() || text.size() > 20 || (text.size() > 1 && text[0] == '0')) return std::nullopt;
  std::uint64_t value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    const auto digit = static_cast<std::uint64_t>(c - '0');
    if (value > (UINT64_MAX - digit) / 10) return std::nullopt;
    value = value * 10 + digit;
  }
  return value;
}

// The index identity a cache's name gives: "DEVICE-INODE.sig".
std::optional<console::FileId> cache_identity(std::string_view name) {
  if (!name.ends_with(format::kSuffix)) return std::nullopt;
  name.remove_suffix(format::kSuffix.size());
  const std::size_t dash = name.find('-');
  if (dash == std::string_view::npos) return std::nullopt;
  const std::optional<std::uint64_t> device = parse_decimal(name.substr(0, dash));
  const std::optional<std::uint64_t> inode = parse_decimal(name.substr(dash + 1));
  if (!device || !inode) return std::nullopt;
  return console::FileId{*device, *inode};
}

// The process a build's name gives: "DEVICE-INODE.sig.PID.new".
std::optional<pid_t> maker_of(std::string_view name) {
  if (!name.ends_with(format::kNewSuffix)) return std::nullopt;
  name.remove_suffix(format::kNewSuffix.size());
  const std::size_t dot = name.rfind('.');
  if (dot == std::string_view::npos || !cache_identity(name.substr(0, dot))) return std::nullopt;
  const std::optional<std::uint64_t> pid = parse_decimal(name.substr(dot + 1));
  if (!pid || *pid == 0 || *pid > INT32_MAX) return std::nullopt;
  return static_cast<pid_t>(*pid);
}

bool process_runs(pid_t pid) { return ::kill(pid, 0) == 0 || errno == EPERM; }

// Whether path names the file of that identity; none when it cannot be told.
std::optional<bool> names_file(const std::string& path, const console::FileId& id) {
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0) return st.st_dev == id.device && st.st_ino == id.inode;
  if (errno == ENOENT || errno == ENOTDIR) return false;
  return std::nullopt;
}

std::int64_t modified_ns(const struct stat& st) {
  return static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
}

// Removes the entry when it is still the regular file judged (a cache made
// again under the name meanwhile stays).
void remove_entry(int directory, const char* name, const struct stat& judged) {
  struct stat now {};
  if (::fstatat(directory, name, &now, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(now.st_mode) &&
      now.st_dev == judged.st_dev && now.st_ino == judged.st_ino)
    (void)::unlinkat(directory, name, 0);
}

// A cache whose index is gone: one of this format, whose recorded path
// names no file of its name's identity.
bool index_is_gone(int directory, const char* name, const console::FileId& index, struct stat& st) {
  const int fd = ::openat(directory, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  SignatureCacheHeaderBytes bytes{};
  const bool read = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) &&
                    ::pread(fd, bytes.data(), bytes.size(), 0) == static_cast<ssize_t>(bytes.size());
  ::close(fd);
  if (!read) return false;
  const std::optional<SignatureCacheHeader> header = decode_signature_cache_header(bytes);
  return header && names_file(header->index_path, index) == false;
}

// A build's file left by a process that no longer runs, or too old to be
// one in progress.
bool build_was_left(int directory, const char* name, pid_t maker, struct stat& st) {
  if (::fstatat(directory, name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode)) return false;
  return !process_runs(maker) || console::file_clock_ns() - modified_ns(st) > kNewFileLifetimeNs;
}

}  // namespace

void prune_signature_caches(const std::string& cache_files, std::string_view keep) {
  DIR* listing = ::opendir(cache_files.c_str());
  if (listing == nullptr) return;
  const int directory = ::dirfd(listing);
  while (const dirent* entry = ::readdir(listing)) {
    const std::string_view name = entry->d_name;
    struct stat st {};
    if (name == keep) continue;
    if (const std::optional<console::FileId> index = cache_identity(name)) {
      if (index_is_gone(directory, entry->d_name, *index, st)) remove_entry(directory, entry->d_name, st);
    } else if (const std::optional<pid_t> maker = maker_of(name)) {
      if (build_was_left(directory, entry->d_name, *maker, st)) remove_entry(directory, entry->d_name, st);
    }
  }
  ::closedir(listing);
}

}  // namespace fylo::storage
