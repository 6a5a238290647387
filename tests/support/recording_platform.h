// A virtual platform that notes rows 23 and 24 at every key wait, so that a
// test can see a message even after it has been cleared away.
#pragma once

#include <string>
#include <vector>

#include "console/virtual_platform.h"

namespace fylo::testing {

class RecordingPlatform : public console::VirtualPlatform {
 public:
  int read_key(const console::ScreenBuffer& screen) override {
    shown.push_back(trimmed(screen.row_text(23)) + "|" + trimmed(screen.row_text(24)));
    return VirtualPlatform::read_key(screen);
  }
  std::vector<std::string> shown;

  // Whether the message rows ever held text.
  bool showed(std::string_view text) const {
    for (const std::string& s : shown)
      if (s.find(text) != std::string::npos) return true;
    return false;
  }

 private:
  static std::string trimmed(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
  }
};

}  // namespace fylo::testing
