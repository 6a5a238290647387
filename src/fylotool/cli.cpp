// The subcommands of fylotool, read with CLI11.
#include "fylotool/cli.h"

#include <CLI/CLI.hpp>



namespace fylo::tool {

int run_cli(int argc, char** argv, std::string_view version) {
  CLI::App app{"The batch companion of Fylo: card files in and out, searched and checked from scripts.", "fylotool"};
  app.set_version_flag("--version", "fylotool " + std::string(version));
  app.require_subcommand(1);
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    return app.exit(e);
  }
  return 0;
}

}  // namespace fylo::tool
