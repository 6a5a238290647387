// Undoing an import's appends.
#include "fylotool/rollback.h"

#include <filesystem>

#include "fylotool/diagnostics.h"

namespace fylo::tool {

// Remembers the sizes of the source and index files and a copy of one index block, then uses them
// to take appended records back. The object must be made before the first append, since undo
// returns to exactly what was noted here. A size of -1 means there is nothing noted to cut back
// to.
Rollback::Rollback(CardAccess& card) : card_(card) {
  storage::FileSlot& s = card.slot();
  source_size_ = s.source.size();
  if (!s.indexed()) return;
  index_size_ = s.index.size();
  // The block of the next record, when it is already in the file.
  const std::int32_t next = card.files().record_count(kCardSlot) + 1;
  // With 100 records per block and 249 records in the file, next is 250 and the block is 250 / 100
  // + 1 = 3.
  const std::int64_t block = next / s.records_per_block + 1;
  block_offset_ = block * s.block_size;
  // A block that does not lie wholly within the index is not copied.
  if (block_offset_ + s.block_size > index_size_) return;
  block_.resize(static_cast<std::size_t>(s.block_size));
  if (s.index.seek(block_offset_) < 0 || s.index.read(block_) != s.block_size) block_.clear();
}

bool Rollback::undo() {
  storage::FileSlot& s = card_.slot();
  std::error_code error;
  bool ok = source_size_ >= 0;
  if (ok) std::filesystem::resize_file(card_.path_of(storage::kSourceExtension), static_cast<std::uintmax_t>(source_size_), error);
  ok = ok && !error;
  if (index_size_ >= 0) {
    // Through the open-file table, which keeps the index's signature cache
    // exact.
    storage::CardFiles& files = card_.files();
    // The cut is made even when the source could not be shortened; its result is kept apart so
    // that && cannot skip it.
    const bool cut = files.cut_index_back(kCardSlot, index_size_).ok();
    ok = ok && cut;
    if (!block_.empty())
      ok = ok && files.write_index_blocks(kCardSlot, static_cast<std::int32_t>(block_offset_ / s.block_size), block_).ok();
    ok = ok && s.index.sync() == 0;
  }
  ok = ok && s.source.sync() == 0;
  if (!ok) report(card_.shown(), "the records written before the failure could not all be taken back: run fylotool check");
  return ok;
}

FilesPresent files_present(const CardAccess& card) {
  FilesPresent present{};
  for (int entry = 0; entry < 3; ++entry) {
    std::error_code error;
    const std::string path = card.path_of(entry);
    present[static_cast<std::size_t>(entry)] = !path.empty() && std::filesystem::exists(path, error);
  }
  return present;
}

void remove_new_files(const CardAccess& card, const FilesPresent& before) {
  for (int entry = 0; entry < 3; ++entry) {
    // A file that was there before is left alone, whatever has been written to it since.
    if (before[static_cast<std::size_t>(entry)]) continue;
    std::error_code error;
    const std::string path = card.path_of(entry);
    if (!path.empty()) std::filesystem::remove(path, error);
  }
}

}  // namespace fylo::tool
