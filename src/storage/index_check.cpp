// Whether an open file may use the index file beside it: one it could not
// keep up to date, one laid out for another file, or one that is not whole
// would lose records from searches and put saves in the wrong places.
#include <cerrno>

#include "storage/card_files.h"
#include "storage/storage_messages.h"

namespace fylo::storage {

Status CardFiles::take_index(int f) {
  if (!valid_slot(f)) return {};
  FileSlot& s = slot(f);
  Status taken;
  if (s.index.read_only() && !s.read_only) {
    taken = Status(Failure::kOpen, message::kIndexReadOnly, std::string(s.name()), EACCES);
  } else if (ReadResult h = read_header(f, 'I'); !h.ok()) {
    taken = std::move(h.status);
  } else {
    taken = check_index_size(f);
  }
  if (!taken.ok()) {
    s.index = console::File{};
    s.index_status = 'N';
    s.cached_block = -1;
  }
  return taken;
}

Status CardFiles::check_index_size(int f) {
  FileSlot& s = slot(f);
  const std::int64_t z = s.index.size();
  const std::int64_t b = s.block_size;
  const auto damaged = [&] { return Status(Failure::kDamaged, message::kIndexDamaged, std::string(s.name())); };
  if (z < 0) return file_failure(s, s.index, Failure::kRead, message::kIndexDamaged);
  if (z < b || z % b != 0) return damaged();
  if (s.file_type == file_type::kFixed) {
    const std::int32_t count = record_count(f);
    if (count > 0 && z / b <= s.block_of(count)) return damaged();
  }
  return {};
}

}  // namespace fylo::storage
