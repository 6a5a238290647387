// A relative path would depend on a current directory the user cannot see
// on the screen, so only paths from a drive's root or from "/" are taken.
#include "dirs/directory_path.h"

namespace fylo::dirs {

bool valid_directory_path(std::string_view path) {
  if (!path.empty() && path[0] == '/') return true;
  if (path.size() < 3) return false;
  const char drive = path[0];
  const bool letter = (drive >= 'A' && drive <= 'Z') || (drive >= 'a' && drive <= 'z');
  return letter && path[1] == ':' && (path[2] == '\\' || path[2] == '/');
}

}  // namespace fylo::dirs
