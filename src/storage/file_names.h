// The names of the files that make up a card file: the source file as typed
// (FYL added when no extension was typed), the index file (base name and
// MAP) and the field definition file (base name and DEF). The extensions
// come from one table, "FYLMAPDEF".
#pragma once

#include <string>
#include <string_view>

namespace fylo::storage {

inline constexpr std::string_view kExtensionTable = "FYLMAPDEF";
inline constexpr int kSourceExtension = 0;      // FYL
inline constexpr int kIndexExtension = 1;       // MAP
inline constexpr int kDefinitionExtension = 2;  // DEF
inline constexpr std::size_t kTypedNameLength = 25;

// What the last name typed at Files Open ended with; a DEF name keeps its
// extension and never has an index file.
enum class ExtensionKind { kNone, kEndedWithDot, kOther, kDefinition };

// The base name (up to the first "." of the last path component, at most 25
// characters) with "." and table entry `entry` appended. A name typed with
// the DEF extension is returned unchanged.
std::string set_extension(std::string_view name, int entry, ExtensionKind kind);

}  // namespace fylo::storage
