// Taking a card file back to what it was before records were appended, so
// that a failed import leaves no part of its records behind: the source and
// index files cut back to their sizes, and the one index block that the
// first new record changes in place put back.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "fylotool/card_access.h"

namespace fylo::tool {

class Rollback {
 public:
  // Notes the open card file as it is now.
  explicit Rollback(CardAccess& card);
  // Puts it back; false when that failed too (reported).
  bool undo();

 private:
  CardAccess& card_;
  std::int64_t source_size_ = -1;
  std::int64_t index_size_ = -1;
  std::int64_t block_offset_ = -1;
  std::vector<std::uint8_t> block_;
};

// Which of the card file's files (FYL, MAP, DEF) exist.
using FilesPresent = std::array<bool, 3>;
FilesPresent files_present(const CardAccess& card);
// Removes those of its files that were not present before.
void remove_new_files(const CardAccess& card, const FilesPresent& before);

}  // namespace fylo::tool
