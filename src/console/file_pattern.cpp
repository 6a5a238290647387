// The wildcard matcher of the file list and the split of a typed pattern.
#include "console/file_pattern.h"

#include "console/case_fold.h"

namespace fylo::console {
namespace {

int fold(char c) { return ascii_upper(static_cast<unsigned char>(c)); }

// Glob match with "*" and "?"; the last "*" seen is the one to stretch, which
// is enough for a pattern without classes and takes linear time per "*".
bool glob_matches(std::string_view pattern, std::string_view text) {
  std::size_t p = 0, t = 0;
  std::size_t star = std::string_view::npos, resume = 0;
  while (t < text.size()) {
    if (p < pattern.size() && (pattern[p] == '?' || fold(pattern[p]) == fold(text[t]))) {
      ++p;
      ++t;
    } else if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      resume = t;
    } else if (star != std::string_view::npos) {
      p = star + 1;
      t = ++resume;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

// The part before the last "." and the part after it (empty without a dot).
std::pair<std::string_view, std::string_view> base_and_extension(std::string_view name) {
  const std::size_t dot = name.rfind('.');
  if (dot == std::string_view::npos) return {name, {}};
  return {name.substr(0, dot), name.substr(dot + 1)};
}

}  // namespace

PatternParts split_pattern(std::string_view typed) {
  std::size_t cut = typed.find_last_of("/\\");
  if (cut == std::string_view::npos) cut = typed.size() >= 2 && typed[1] == ':' ? 1 : std::string_view::npos;
  if (cut == std::string_view::npos) return {{}, typed};
  return {typed.substr(0, cut + 1), typed.substr(cut + 1)};
}

bool name_matches(std::string_view pattern, std::string_view name) {
  if (pattern.find('.') == std::string_view::npos) return glob_matches(pattern, name);
  const auto [pattern_base, pattern_extension] = base_and_extension(pattern);
  const auto [base, extension] = base_and_extension(name);
  return glob_matches(pattern_base, base) && glob_matches(pattern_extension, extension);
}

}  // namespace fylo::console
