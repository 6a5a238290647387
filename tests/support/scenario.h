// Runs the whole program on the virtual platform from a key script, in a
// directory of its own, and reads the screen and the files afterwards.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "app/application.h"
#include "console/virtual_platform.h"
#include "support/temp_dir.h"

namespace fylo::testing {

// Any key passes the title screen.
inline const std::string kPastTitle = " ";

class Scenario {
 public:
  // Runs the program from its start; the keys begin at the title screen.
  // Returns the exit code. The run ends at Quit or when the keys run out.
  int run(std::string_view keys) { return run(keys, {}); }
  // The same, with the application prepared first (hooks installed, faults
  // injected into its file system, the platform set up).
  int run(std::string_view keys, const std::function<void(app::Application&)>& prepare) {
    platform_ = std::make_unique<console::VirtualPlatform>(keys);
    app_ = std::make_unique<app::Application>(*platform_, dir_.path(), cache_dir_.path());
    if (prepare) prepare(*app_);
    return app_->run();
  }

  const TempDir& dir() const { return dir_; }
  // Where the run keeps its signature caches.
  const TempDir& cache_dir() const { return cache_dir_; }
  console::VirtualPlatform& platform() { return *platform_; }
  app::Application& app() { return *app_; }
  const console::ScreenBuffer& screen() const { return app_->console().screen(); }
  std::string row(int r) const { return screen().row_text(r); }
  // The row without its trailing blanks.
  std::string text(int r) const {
    std::string s = row(r);
    s.erase(s.find_last_not_of(' ') + 1);
    return s;
  }

 private:
  TempDir dir_;
  TempDir cache_dir_;
  std::unique_ptr<console::VirtualPlatform> platform_;
  std::unique_ptr<app::Application> app_;
};

}  // namespace fylo::testing
