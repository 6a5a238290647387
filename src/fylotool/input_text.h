// The whole of an input file or of standard input, read into memory: an
// import reads it twice, once to check every record and once to store them.
#pragma once

#include <optional>
#include <string>

namespace fylo::tool {

// The input's bytes, or nullopt after reporting why it cannot be read.
std::optional<std::string> read_input(const std::string& name);

// How an input is named in messages: "-" is standard input.
std::string input_label(const std::string& name);

}  // namespace fylo::tool
