// Extension changes on typed names.
#include "storage/file_names.h"

#include <algorithm>

namespace fylo::storage {

std::string set_extension(std::string_view name, int entry, ExtensionKind kind) {
  if (kind == ExtensionKind::kDefinition) return std::string(name);
  // The dot is looked for in the file's own name only, so that a directory
  // such as ..\CARDS or C:\DATA.OLD\CARDS keeps its path; the length limit
  // is the typed name's, so a long path before the name is kept too.
  const std::size_t last_separator = name.find_last_of("/\\:");
  const std::size_t own = last_separator == std::string_view::npos ? 0 : last_separator + 1;
  const std::size_t dot = name.find('.', own);
  std::string result(name.substr(0, std::min({dot, name.size(), own + kTypedNameLength})));
  result += '.';
  result += kExtensionTable.substr(static_cast<std::size_t>(std::clamp(entry, 0, 2)) * 3, 3);
  return result;
}

}  // namespace fylo::storage
