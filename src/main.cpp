// Fylo: the full-screen card-file database for the text terminal.
#include <unistd.h>

#include <array>
#include <cstdio>
#include <stdexcept>
#include <string>

#include "app/application.h"
#include "console/terminal_platform.h"

int main() {
  std::array<char, 4096> cwd{};
  const std::string directory = ::getcwd(cwd.data(), cwd.size()) ? cwd.data() : ".";
  try {
    fylo::console::TerminalPlatform platform;
    fylo::app::Application app(platform, directory);
    return app.run();
  } catch (const std::runtime_error& e) {
    // The terminal could not be taken over; say so on the plain stream.
    std::fprintf(stderr, "fylo: %s\n", e.what());
    return 1;
  }
}
