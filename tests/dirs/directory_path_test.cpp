// The paths the directory commands take: from a drive's root or from "/".
#include "dirs/directory_path.h"

#include <gtest/gtest.h>

namespace fylo::dirs {
namespace {

TEST(DirectoryPath, OnlyPathsFromARootAreTaken) {
  const struct {
    std::string_view path;
    bool valid;
  } cases[] = {
      {"c:\\letters", true}, {"C:\\", true},       {"b:\\letters", true}, {"c:/letters", true},
      {"/tmp/letters", true}, {"letters", false}, {"c:letters", false}, {"c:", false},
      {"1:\\letters", false}, {"", false},        {"\\letters", false},
  };
  for (const auto& c : cases) EXPECT_EQ(valid_directory_path(c.path), c.valid) << c.path;
}

}  // namespace
}  // namespace fylo::dirs
