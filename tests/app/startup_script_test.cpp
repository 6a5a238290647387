// Turning the start of AUTOFYLO.FYL into the playback script.
#include "app/startup_script.h"

#include <gtest/gtest.h>

#include <string>

namespace fylo::app {
namespace {

// Checks how a script is built from the bytes of a file and who may have it played. script_of puts
// a 256-byte header before the record text, optionally cuts or zero-pads the file to file_size,
// and returns the script up to its first zero byte. The permission test passes plain owner and
// mode numbers to script_refusal, where an empty answer means the script is played.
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
  // Resizing to 100 bytes cuts into the header itself, so no record text is left to read.
  EXPECT_EQ(script_of("", 100), "") << "a file shorter than its header holds no script";
}

TEST(StartupScript, IsPlayedOnlyWhenItsUserAloneMayWriteIt) {
  // Modes 0664 and 0646 each add one write bit, for the group and for others, and either is enough
  // to refuse. Being readable or executable by others is not.
  constexpr std::uint32_t kMe = 1000, kSomeoneElse = 1001, kRoot = 0;
  const struct {
    std::uint32_t owner, mode;
    bool played;
  } cases[] = {
      {kMe, 0644, true},          {kMe, 0600, true},         {kMe, 0755, true},
      {kMe, 0664, false},         {kMe, 0646, false},        {kMe, 0666, false},
      {kSomeoneElse, 0644, false}, {kSomeoneElse, 0600, false}, {kRoot, 0644, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(script_refusal(c.owner, c.mode, kMe).empty(), c.played) << c.owner << " " << std::oct << c.mode;
  // Root's file is refused to user 1000 in the table but accepted here, so it is the match of
  // owner and user that counts.
  EXPECT_TRUE(script_refusal(kRoot, 0644, kRoot).empty()) << "root's own script";
  EXPECT_NE(script_refusal(kSomeoneElse, 0644, kMe), script_refusal(kMe, 0666, kMe)) << "each says why";
}

}  // namespace
}  // namespace fylo::app
