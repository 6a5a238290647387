// Reading an input whole.
#include "fylotool/input_text.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "fylotool/diagnostics.h"

namespace fylo::tool {

// Reads a file, or standard input for "-", whole into a string. A nullopt means the reason was
// already reported.
std::string input_label(const std::string& name) { return name == "-" ? "standard input" : name; }

std::optional<std::string> read_input(const std::string& name) {
  std::error_code error;
  // On Linux fopen accepts a directory and only the read fails, so this is asked first.
  if (name != "-" && std::filesystem::is_directory(name, error)) {
    report(name, "is a directory");
    return std::nullopt;
  }
  std::FILE* file = name == "-" ? stdin : std::fopen(name.c_str(), "rb");
  if (!file) {
    report(name, std::strerror(errno));
    return std::nullopt;
  }
  std::string text;
  std::string chunk(1 << 16, '\0');
  std::size_t n = 0;
  while ((n = std::fread(chunk.data(), 1, chunk.size(), file)) > 0) text.append(chunk, 0, n);
  const bool failed = std::ferror(file) != 0;
  // Saved before fclose, which may change errno.
  const int reason = errno;
  if (file != stdin) std::fclose(file);
  if (failed) {
    report(input_label(name), std::strerror(reason));
    return std::nullopt;
  }
  return text;
}

}  // namespace fylo::tool
