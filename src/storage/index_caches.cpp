// The open files' signature caches, and where records lie for a search
// that asks the disk for them ahead.
#include "storage/card_files.h"
#include "storage/storage_messages.h"

namespace fylo::storage {

// Ties the signature caches, one per slot, to index writes and searches, and finds where a
// record's stored text lies. Index writers call before_index_write ahead of each change to the
// file. A search asks signature_cache, and gets null when no cache directory is set, the file has
// no open index or the cache cannot be prepared.
void CardFiles::before_index_write(int f) {
  FileSlot& s = slot(f);
  if (s.indexed() && s.index.is_open())
    caches_[static_cast<std::size_t>(f)].before_write(cache_setting_, s.index, s.index_path, index_geometry(s));
}

SignatureCache* CardFiles::signature_cache(int f) {
  if (!valid_slot(f) || cache_setting_.directory.empty()) return nullptr;
  FileSlot& s = slot(f);
  if (!s.indexed() || !s.index.is_open()) return nullptr;
  SignatureCache& cache = caches_[static_cast<std::size_t>(f)];
  return cache.prepare_search(cache_setting_, s.index, s.index_path, index_geometry(s)) ? &cache : nullptr;
}

void CardFiles::close_signature_cache(int f) {
  if (valid_slot(f)) caches_[static_cast<std::size_t>(f)].close(slot(f).index);
}

void CardFiles::remove_signature_cache(const console::FileId& index) const {
  if (!cache_setting_.directory.empty())
    (void)console::remove_regular_file(signature_cache_path(cache_setting_.directory, index));
}

std::optional<ByteRange> CardFiles::record_range(int f, std::int32_t r) {
  if (!valid_slot(f)) return std::nullopt;
  FileSlot& s = slot(f);
  if (s.file_type == file_type::kFixed) return fixed_record_range(f, r);
  if (s.file_type != file_type::kVlr || !s.indexed() || r < 1) return std::nullopt;
  // This may replace the slot's buffered block; the place entries below are read from that buffer.
  const ReadResult block = read_index_block(f, r, 'R');
  // After a short read the place table could hold bytes of another block.
  if (!block.ok() || block.length < static_cast<std::size_t>(s.block_size)) return std::nullopt;
  const int p = s.position_of(r);
  const std::int32_t offset = s.place_offset(p);
  const std::int32_t length = s.place_length(p);
  // Leaves out positions marked -1 as well as empty records.
  if (offset < 0 || length <= 0) return std::nullopt;
  return ByteRange{offset, length};
}

}  // namespace fylo::storage
