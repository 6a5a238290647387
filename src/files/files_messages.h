// The texts the Files commands show when making or opening a file fails.
#pragma once

#include <string_view>

namespace fylo::files::message {

// Two slots or two programs writing one card file would each overwrite the
// other's records and index blocks, so an open source file is locked.
inline constexpr std::string_view kFileInUse = "File is already open in Fylo or another program!  ";
// Two card files of one base name share one index file: while one is open
// the other is refused, or each would make the other's searches miss.
inline constexpr std::string_view kIndexInUse = "Index file is in use by another open file!  ";
inline constexpr std::string_view kReadOnlyNotIndexed = "File is open for reading only: not indexed!  ";
// A name such as "/" or ".." names no file of its own.
inline constexpr std::string_view kNoBaseName = "A file name needs a name before its extension!  ";
inline constexpr std::string_view kUnableToOpen = "Unable to open file!  ";
inline constexpr std::string_view kFilePresent = "File present - Erase before building";
inline constexpr std::string_view kCreationFailed = "ERROR has occured during creation of file !! ";
inline constexpr std::string_view kIndexNotBuilt = "Unable to build index file! );\n";
inline constexpr std::string_view kIndexNotCreated = "Error creating index file! ";
// The record was written, but its index entry or its commit to the disk
// failed.
inline constexpr std::string_view kNotOnDisk = "ERROR writing record to disk: it may not be saved!  ";
inline constexpr std::string_view kIndexNotUpdated = "Record saved, but ERROR storing its index entry!  ";

}  // namespace fylo::files::message
