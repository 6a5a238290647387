// The file types of the open-file table and of the headers.
#pragma once

namespace fylo::storage {

namespace file_type {
inline constexpr int kFixed = 0;
inline constexpr int kVlr = 1;
inline constexpr int kFirstForeign = 10;  // every type from here on is read by delimiter
inline constexpr int kAscii = 11;
inline constexpr int kWordStar = 12;
inline constexpr int kWordPerfect = 13;
inline constexpr int kUnknown = 20;
}  // namespace file_type

}  // namespace fylo::storage
