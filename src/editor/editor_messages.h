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

}  // namespace fylo::editor::message
