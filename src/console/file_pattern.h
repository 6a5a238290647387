// File-name patterns as the PC user types them: "*.fyl", "*.*", "a?c.txt",
// optionally after a drive and directories ("c:\letters\*.*").
#pragma once

#include <string_view>

namespace fylo::console {

// A typed pattern cut into the directory to list (with its drive, as typed;
// empty for the current directory) and the name pattern after it.
struct PatternParts {
  std::string_view directory;
  std::string_view name;
};
PatternParts split_pattern(std::string_view typed);

// True when name matches pattern without regard to case. "*" stands for any
// run of characters and "?" for one. A pattern with a "." is matched part by
// part, the part before the name's last "." and the part after it, so that
// "*.*" takes every name (also one without a dot) and "*." only names
// without one; a pattern without a "." is matched against the whole name.
bool name_matches(std::string_view pattern, std::string_view name);

}  // namespace fylo::console
