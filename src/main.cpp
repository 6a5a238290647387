// Fylo: the full-screen card-file database for the text terminal.
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <array>
#include <cstdio>
#include <stdexcept>
#include <string>

#include "app/application.h"
#include "console/terminal_platform.h"

namespace {

constexpr const char* kUsage = "usage: fylo [--help | --version]";

// Fylo takes no arguments but these two; anything else is answered in one
// line, before the terminal is taken over.
int read_arguments(int argc, char** argv, bool& start) {
  CLI::App app{"Fylo, the full-screen card-file database for the text terminal. It takes no arguments:\n"
               "start it in the folder of your card files. fylotool does the same work from scripts.",
               "fylo"};
  app.set_version_flag("--version", "fylo " FYLO_VERSION);
  start = false;
  try {
    app.parse(argc, argv);
  } catch (const CLI::Success& e) {  // --help, --version
    return app.exit(e);
  } catch (const CLI::ParseError& e) {
    std::fprintf(stderr, "fylo: %s; %s\n", e.what(), kUsage);
    return 2;
  }
  start = true;
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  bool start = false;
  if (const int code = read_arguments(argc, argv, start); !start) return code;
  std::array<char, 4096> cwd{};
  const std::string directory = ::getcwd(cwd.data(), cwd.size()) ? cwd.data() : ".";
  try {
    fylo::console::TerminalPlatform platform;
    fylo::app::Application app(platform, directory, fylo::storage::user_cache_directory());
    return app.run();
  } catch (const std::runtime_error& e) {
    // The terminal could not be taken over; say so on the plain stream.
    std::fprintf(stderr, "fylo: %s\n", e.what());
    return 1;
  }
}
