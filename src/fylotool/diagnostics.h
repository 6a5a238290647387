// How fylotool tells what went wrong: one line on standard error,
// "fylotool: FILE: what went wrong", and the exit codes of its commands.
#pragma once

#include <string>
#include <string_view>

#include "storage/status.h"

namespace fylo::tool {

namespace exit_code {
inline constexpr int kOk = 0;
inline constexpr int kFailed = 1;  // the command could not do its work
inline constexpr int kUsage = 2;   // a bad command line
// search and check, as grep: 1 says nothing was found, or damage was found.
inline constexpr int kNotFound = 1;
inline constexpr int kDamaged = 1;
inline constexpr int kError = 2;
}  // namespace exit_code

// Writes "fylotool: file: message" (without "file: " when file is empty).
void report(std::string_view file, std::string_view message);
// A storage failure in the system's own words, with the reason the system
// gave ("No such file or directory").
void report(std::string_view file, const storage::Status& status);
std::string status_text(const storage::Status& status);

}  // namespace fylo::tool
