// Fylo: the full-screen card-file database for the text terminal.
#include <unistd.h>

#include <array>
#include <string>

#include "app/application.h"
#include "console/terminal_platform.h"

int main() {
  std::array<char, 4096> cwd{};
  const std::string directory = ::getcwd(cwd.data(), cwd.size()) ? cwd.data() : ".";
  int code = 0;
  {
    fylo::console::TerminalPlatform platform;
    fylo::app::Application app(platform, directory);
    code = app.run();
  }
  return code;
}
