// The paths the directory commands accept: a drive, a colon and a
// separator ("c:\letters", "C:/letters"), or a Linux path from the root.
#pragma once

#include <string_view>

namespace fylo::dirs {

inline constexpr std::size_t kCurrentTextLength = 59;

bool valid_directory_path(std::string_view path);

}  // namespace fylo::dirs
