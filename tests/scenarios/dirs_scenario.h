// Helpers of the directory and file list scenarios.
#pragma once

#include <algorithm>
#include <string>

#include "search_scenario.h"

namespace fylo::testing {

// A Linux path as a PC user types it: the drive C: and backslashes.
inline std::string typed(const std::string& path) {
  std::string t = "c:" + path;
  std::replace(t.begin(), t.end(), '/', '\\');
  return t;
}

// A fixed-length card file of one record, made once.
inline const std::string& card() {
  static const std::string bytes = card_file("CARD", CardForm{}, {"one"});
  return bytes;
}

}  // namespace fylo::testing
