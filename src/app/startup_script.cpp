// Reading AUTOFYLO.FYL into the playback script.
#include "app/startup_script.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fylo::app {

Script build_script(std::span<const std::uint8_t> file_start) {
  Script script{};
  std::size_t out = 0;
  for (std::size_t i = 0; i < console::kScriptLength; ++i) {
    const std::size_t at = kScriptOffset + i;
    std::uint8_t ch = at < file_start.size() ? file_start[at] : 0;
    if (ch == 0) break;
    if (ch == 13 || ch == 10) continue;
    if (ch == '~') ch = 13;
    else if (ch == '`') ch = 27;
    else if (ch == '^') break;
    script[out++] = ch;
  }
  return script;
}

std::optional<Script> read_startup_script(const std::string& directory) {
  const std::string path = directory + "/" + kStartupScriptName;
  // Opened for reading and writing, as the card file it is: a read-only
  // script is ignored. Root may open any file for writing, so the mode bits
  // decide as well.
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || (st.st_mode & S_IWUSR) == 0)
    return std::nullopt;
  const int fd = ::open(path.c_str(), O_RDWR);
  if (fd < 0) return std::nullopt;
  std::array<std::uint8_t, kScriptReadSize> start{};
  std::size_t got = 0;
  while (got < start.size()) {
    const ssize_t n = ::read(fd, start.data() + got, start.size() - got);
    if (n <= 0) break;
    got += static_cast<std::size_t>(n);
  }
  ::close(fd);
  if (got == 0) return std::nullopt;
  return build_script(std::span(start).first(got));
}

}  // namespace fylo::app
