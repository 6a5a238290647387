// Reading AUTOFYLO.FYL into the playback script.
#include "app/startup_script.h"

#include "console/key_codes.h"

namespace fylo::app {

Script build_script(std::span<const std::uint8_t> file_start) {
  Script script{};
  std::size_t out = 0;
  for (std::size_t i = 0; i < console::kScriptLength; ++i) {
    const std::size_t at = kScriptOffset + i;
    std::uint8_t ch = at < file_start.size() ? file_start[at] : 0;
    if (ch == 0) break;
    if (ch == 13 || ch == 10) continue;
    if (ch == '~') ch = console::key::kEnter;
    else if (ch == '`') ch = console::key::kEsc;
    else if (ch == '^') break;
    script[out++] = ch;
  }
  return script;
}

std::optional<Script> read_startup_script(const console::FileSystem& fs) {
  const std::string path = fs.resolve(kStartupScriptName);
  // Opened for reading and writing, as the card file it is: a read-only
  // script is ignored.
  if (path.empty()) return std::nullopt;
  console::File file = console::File::open(path);
  if (!file.is_open() || file.read_only()) return std::nullopt;
  std::array<std::uint8_t, kScriptReadSize> start{};
  const std::int64_t got = file.read(start);
  if (got <= 0) return std::nullopt;
  return build_script(std::span(start).first(static_cast<std::size_t>(got)));
}

}  // namespace fylo::app
