// Turning the start of AUTOFYLO.FYL into the playback script.
#include "app/startup_script.h"

#include <gtest/gtest.h>

#include <string>

namespace fylo::app {
namespace {

std::string script_of(const std::string& record, std::size_t file_size = 0) {
  std::string file(256, 'H');  // the source header
  file += record;
  if (file_size) file.resize(file_size, '\0');
  const Script s = build_script(
      std::span(reinterpret_cast<const std::uint8_t*>(file.data()), file.size()));
  return std::string(reinterpret_cast<const char*>(s.data()));
}

TEST(StartupScript, TranslatesItsSpecialCharacters) {
  struct Case {
    std::string record, script;
  } cases[] = {
      {"~", "\r"},
      {"FO\r\nCARDS~", "FOCARDS\r"},
      {"`x", "\x1bx"},
      {"ab^cd", "ab"},
      {"\\000\\059", "\\000\\059"},  // escapes are read by the key wait
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(script_of(c.record), c.script) << c.record;
}

TEST(StartupScript, TakesAtMost256CharactersAndStopsAtTheEndOfWhatWasRead) {
  EXPECT_EQ(script_of(std::string(300, 'k')), std::string(256, 'k'));
  EXPECT_EQ(script_of("", 100), "") << "a file shorter than its header holds no script";
}

}  // namespace
}  // namespace fylo::app
