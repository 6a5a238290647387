// The texts of card file storage's failures. Storage puts them in the Status
// it returns; the command the user runs shows them.
#pragma once

#include <string_view>

namespace fylo::storage::message {

// Fixed texts that the storage code pairs with a Failure kind when it builds a Status. A Status
// keeps only a string_view of its text, so what is put here must stay a constant that outlives it;
// a text built at run time would dangle. One text can serve several kinds, so code that has to
// decide goes by kind() or stored() and uses the text for display.
inline constexpr std::string_view kSourceHeaderUnreadable = "Error reading source header.  ";
inline constexpr std::string_view kIndexHeaderIncorrect =
    "Index File header incorrect: File will be considered an unindexed file.";
inline constexpr std::string_view kSourceHeaderNotStored = "ERROR in storing source file header!  ";
inline constexpr std::string_view kIndexHeaderNotStored = "ERROR in storing index file header!  ";

// Goes with kNoRecord as well as with failed reads; read_source_record tells an empty number from
// an error by the kind.
inline constexpr std::string_view kRecordUnreadable = "ERROR reading record!  ";
inline constexpr std::string_view kRecordNotSaved = "ERROR writing record: record not saved!  ";
inline constexpr std::string_view kNoIndexRecordNotSaved = "File has no index: record not saved!  ";
inline constexpr std::string_view kIndexBlockUnreadable = "ERROR reading index block!  ";
inline constexpr std::string_view kIndexBlockNotStored = "ERROR writing index block!  ";
inline constexpr std::string_view kOldCopyNotCleared = "Record saved, but ERROR clearing its old copy!  ";
inline constexpr std::string_view kUnusedCountNotStored =
    "Record saved, but ERROR storing unused-bytes count!  ";
inline constexpr std::string_view kIndexSizeDamaged = "Index file damaged: records counted from source.  ";
// The index is left out of this opening, and Files > Index makes it anew.
inline constexpr std::string_view kIndexDamaged = "Index file damaged: file opened without index.  ";
inline constexpr std::string_view kIndexNotThisFile = "Index file is another file's: opened without it.  ";
inline constexpr std::string_view kIndexReadOnly = "Index file cannot be written: opened without it.  ";
inline constexpr std::string_view kSourceHeaderDamaged = "Source header damaged: opened for reading only.  ";
inline constexpr std::string_view kFileReadOnly = "File can only be read: opened for reading only.  ";
inline constexpr std::string_view kReadOnlyNotSaved = "File is open for reading only: record not saved!  ";
inline constexpr std::string_view kFileGone = "File is gone from the disk: record not saved!  ";
// Given when a place lies outside the record area or runs past the end of the file; the record
// buffer then holds an empty text.
inline constexpr std::string_view kPlaceDamaged = "Record's place in the index is damaged!  ";
// Goes with kLeftover, so stored() is true although ok() is false.
inline constexpr std::string_view kPlaceDamagedSaved = "Record's place was damaged: saved at file end.  ";

}  // namespace fylo::storage::message
