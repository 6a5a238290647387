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

std::string_view script_refusal(std::uint32_t owner, std::uint32_t mode, std::uint32_t user) {
  constexpr std::uint32_t kGroupOrOthersWrite = 0022;
  if (owner != user) return "AUTOFYLO.FYL was not played: it belongs to another user.";
  if (mode & kGroupOrOthersWrite) return "AUTOFYLO.FYL was not played: other users may write to it.";
  return {};
}

StartupScript read_startup_script(const console::FileSystem& fs, std::uint32_t user) {
  const std::string path = fs.resolve(kStartupScriptName);
  // Opened for reading and writing, as the card file it is: a read-only
  // script is ignored.
  if (path.empty()) return {};
  console::File file = console::File::open(path);
  if (!file.is_open() || file.read_only()) return {};
  std::array<std::uint8_t, kScriptReadSize> start{};
  const std::int64_t got = file.read(start);
  if (got <= 0) return {};
  // A script types keys for whoever starts Fylo here: one that came with a
  // downloaded folder, or that someone else may change, could make them
  // do anything the user may. Judged on the file opened, not its name.
  const auto ownership = file.ownership();
  if (!ownership) return {std::nullopt, "AUTOFYLO.FYL was not played: its owner cannot be read."};
  if (const std::string_view refusal = script_refusal(ownership->owner, ownership->mode, user); !refusal.empty())
    return {std::nullopt, refusal};
  return {build_script(std::span(start).first(static_cast<std::size_t>(got))), {}};
}

}  // namespace fylo::app
