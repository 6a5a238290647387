// Error lines on standard error.
#include "fylotool/diagnostics.h"

#include <cstdio>

namespace fylo::tool {

void report(std::string_view file, std::string_view message) {
  std::string line = "fylotool: ";
  if (!file.empty()) line.append(file).append(": ");
  line.append(message).append("\n");
  std::fputs(line.c_str(), stderr);
}

std::string status_text(const storage::Status& status) {
  std::string text(status.message());
  // The system's texts end in blanks and "!" for the screen; a line for
  // standard error ends without them.
  while (!text.empty() && (text.back() == ' ' || text.back() == '!' || text.back() == '.')) text.pop_back();
  if (text.empty()) text = "failed";
  const std::string reason = status.reason();
  if (!reason.empty()) text += ": " + reason;
  return text;
}

void report(std::string_view file, const storage::Status& status) { report(file, status_text(status)); }

}  // namespace fylo::tool
