// File-name patterns as the PC user types them, matched without regard to case.
#include "console/file_pattern.h"

#include <gtest/gtest.h>

namespace fylo::console {
namespace {

TEST(FilePattern, MatchesNamesAsThePcDid) {
  const struct {
    std::string_view pattern;
    std::string_view name;
    bool matches;
  } cases[] = {
      {"*.fyl", "CARDS.FYL", true},
      {"*.fyl", "cards.fyl", true},
      {"*.FYL", "cards.fyl", true},
      {"*.fyl", "cards.map", false},
      {"*.fyl", "cards.fylo", false},
      {"*.fyl", "old.cards.fyl", true},  // the extension is what follows the last dot
      {"*.*", "README", true},           // also names without a dot
      {"*.*", "a.b.c", true},
      {"*.", "README", true},            // only names without a dot
      {"*.", "notes.txt", false},
      {"*", "notes.txt", true},
      {"a?c.txt", "ABC.TXT", true},
      {"a?c.txt", "ac.txt", false},
      {"a?c.txt", "abbc.txt", false},
      {"c*s.fyl", "cards.fyl", true},
      {"c*s.fyl", "cards1.fyl", false},
      {"*a*b*", "xxaxxbxx", true},
      {"*a*b*", "xxbxxaxx", false},
      {"letter", "LETTER", true},
      {"letter", "letters", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(name_matches(c.pattern, c.name), c.matches) << c.pattern << " " << c.name;
}

TEST(FilePattern, SplitsTheDirectoryFromTheNamePattern) {
  const struct {
    std::string_view typed;
    std::string_view directory;
    std::string_view name;
  } cases[] = {
      {"*.fyl", "", "*.fyl"},
      {"c:*.*", "c:", "*.*"},
      {"b:\\letters\\*.*", "b:\\letters\\", "*.*"},
      {"/tmp/x/a?c.txt", "/tmp/x/", "a?c.txt"},
      {"letters/", "letters/", ""},
  };
  for (const auto& c : cases) {
    const PatternParts parts = split_pattern(c.typed);
    EXPECT_EQ(parts.directory, c.directory) << c.typed;
    EXPECT_EQ(parts.name, c.name) << c.typed;
  }
}

}  // namespace
}  // namespace fylo::console
