// Extension changes on typed names.
#include "storage/file_names.h"

#include <algorithm>

namespace fylo::storage {
namespace {

// Where the file's own name starts after its directories, so that a
// directory such as ..\CARDS or C:\DATA.OLD\CARDS keeps its path.
std::size_t own_name_start(std::string_view name) {
  const std::size_t sep = name.find_last_of("/\\:");
  return sep == std::string_view::npos ? 0 : sep + 1;
}

}  // namespace

std::string index_file_name(const NameBuffer& name) {
  if (name.kind == ExtensionKind::kDefinition) return {};
  return set_extension(name.name, kIndexExtension, name.kind);
}

bool has_base_name(std::string_view name) {
  const std::size_t start = own_name_start(name);
  return start < name.size() && name[start] != '.';
}

ExtensionKind extension_kind(std::string_view name) {
  const std::size_t dot = name.find('.', own_name_start(name));
  if (dot == std::string_view::npos) return ExtensionKind::kNone;
  const std::string_view ext = name.substr(dot + 1);
  if (ext.empty()) return ExtensionKind::kEndedWithDot;
  if (ext.substr(0, 3) == "DEF") return ExtensionKind::kDefinition;
  return ExtensionKind::kOther;
}

std::string set_extension(std::string_view name, int entry, ExtensionKind kind) {
  if (kind == ExtensionKind::kDefinition) return std::string(name);
  // The length limit is the typed name's, so a long path before the name is kept.
  const std::size_t own = own_name_start(name);
  const std::size_t dot = name.find('.', own);
  std::string result(name.substr(0, std::min({dot, name.size(), own + kTypedNameLength})));
  result += '.';
  result += kExtensionTable.substr(static_cast<std::size_t>(std::clamp(entry, 0, 2)) * 3, 3);
  return result;
}

}  // namespace fylo::storage
