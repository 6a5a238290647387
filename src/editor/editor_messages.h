// The texts the editor and the Edit command show of their own.
#pragma once

#include <string_view>

namespace fylo::editor::message {

inline constexpr std::string_view kEndOfEditOptions = "End  Next  Previous  Abort ";
inline constexpr const char* kCharacterCount =
    "Character count = %d; Maximum characters per record = %d ";
// A save never cuts the text: the user shortens it or aborts.
inline constexpr const char* kRecordTooLong =
    "Record too long: %d characters, the file holds %d. Shorten it or Abort.";
inline constexpr const char* kBlockCut = "Block cut to fit the record: %d of its %d characters inserted.  ";
inline constexpr std::string_view kSeparatorsLeftOut =
    "The block's field separators were left out: this file has fields.  ";

}  // namespace fylo::editor::message
