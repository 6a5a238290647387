// fylotool's command line: the subcommands, their options and --help.
#pragma once

#include <string_view>

namespace fylo::tool {

// Runs the command line; returns the exit code.
int run_cli(int argc, char** argv, std::string_view version);

}  // namespace fylo::tool
