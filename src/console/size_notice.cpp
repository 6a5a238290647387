// Composing and wrapping the too-small notice.
#include "console/size_notice.h"

#include <algorithm>
#include <cstddef>
#include <sstream>

#include "console/screen_buffer.h"

namespace fylo::console {

// Composes the notice as one text, then fills lines word by word. A width or height below 1 counts
// as 1, so cutting a long word always advances and at least one line comes back.
std::vector<std::string> size_notice(int columns, int rows) {
  std::ostringstream text;
  text << "Fylo needs a terminal of at least " << kColumns << " x " << kRows
       << " characters; this one is " << columns << " x " << rows
       << ". Please enlarge the window, or press Ctrl-C to end Fylo.";
  const auto width = static_cast<std::size_t>(std::max(columns, 1));
  std::vector<std::string> lines(1);
  const auto start_row = [&] {
    if (!lines.back().empty()) lines.emplace_back();
  };
  std::istringstream words(text.str());
  for (std::string word; words >> word;) {
    for (; word.size() > width; word.erase(0, width)) {
      start_row();
      lines.back() = word.substr(0, width);
    }
    // The 1 is the joining blank. It is counted for an empty line too, where start_row adds
    // nothing, so a word of exactly the full width still fits.
    if (lines.back().size() + 1 + word.size() > width) start_row();
    if (!lines.back().empty()) lines.back() += ' ';
    lines.back() += word;
  }
  lines.resize(std::min(lines.size(), static_cast<std::size_t>(std::max(rows, 1))));
  return lines;
}

}  // namespace fylo::console
