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

// The name being opened, as typed or chosen in the file list, and what the
// typed name ended with.
struct NameBuffer {
  std::string name;
  ExtensionKind kind = ExtensionKind::kNone;
};

// The index file's name: the base name and MAP; empty for a DEF name.
std::string index_file_name(const NameBuffer& name);
// A new index is built under the index file's name with this added, and
// renamed over the old one only when complete: a file of this name that is
// found while nobody builds is what a stopped build left.
inline constexpr std::string_view kNewIndexSuffix = "~";

// Whether the file's own name (after its directories) has a base name before
// its first ".": "/", "..", ".FYL" have none, and would name hidden files.
bool has_base_name(std::string_view name);

// The extension kind of a typed, upper-cased name, looked for in its last
// path component: no "." is none, a final "." ended-with-a-dot, "DEF..." DEF.
ExtensionKind extension_kind(std::string_view name);

}  // namespace fylo::storage
