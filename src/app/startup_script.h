// The start-up script file AUTOFYLO.FYL, played back as keystrokes. It is a
// card file whose first record holds the script, so the program's own editor
// writes it.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "console/console.h"
#include "console/file_system.h"

namespace fylo::app {

inline constexpr const char* kStartupScriptName = "AUTOFYLO.FYL";
inline constexpr std::size_t kScriptReadSize = 1024;
// The script is the first record: it starts right after the 256-byte source header.
inline constexpr std::size_t kScriptOffset = 256;

using Script = std::array<std::uint8_t, console::kScriptLength + 1>;

// Turns the bytes read from the start of the file into the script: CR and LF
// skipped, '~' Enter, '`' Esc, '^' ends the script, everything else as is.
Script build_script(std::span<const std::uint8_t> file_start);

// Why a script file of this owner and mode is not played for `user`, as ssh
// and sudo judge the files they trust: it must belong to the user, and no one
// else may write it. Empty when it may be played.
std::string_view script_refusal(std::uint32_t owner, std::uint32_t mode, std::uint32_t user);

struct StartupScript {
  std::optional<Script> script;  // the keys to play
  std::string_view not_played;   // why a script file that is there was refused
};

// Reads the script file in the current directory for `user`; no script when
// the file is missing, empty, or cannot be opened for writing (all quietly),
// or when script_refusal refuses it.
StartupScript read_startup_script(const console::FileSystem& fs, std::uint32_t user);

}  // namespace fylo::app
