// Building a card file's index from its records.
#include "index/index_builder.h"

#include "index/signature.h"
#include "storage/source_header_format.h"

namespace fylo::index {
namespace {

using storage::ReadResult;
using storage::Status;

bool go_on(const Progress& progress, std::int32_t n) { return !progress || progress(n); }
const Status kStopped(storage::Failure::kStopped, {});

Status index_fixed_records(storage::CardFiles& files, int s, const Progress& progress) {
  const std::int32_t count = files.record_count(s);
  for (std::int32_t n = 1; n <= count; ++n) {
    if (ReadResult read = files.read_record(s, n); !read.ok()) return std::move(read.status);
    if (!go_on(progress, n)) return kStopped;
    if (Status written = write_signature(files, s, n); !written.ok()) return written;
  }
  return {};
}

Status index_vlr_records(storage::CardFiles& files, int s, const Progress& progress) {
  storage::FileSlot& slot = files.slot(s);
  if (storage::BlockAppend added = files.append_index_block(s); !added.status.ok()) return std::move(added.status);
  std::int64_t position = storage::header::kSize;
  for (std::int32_t n = 1;; ++n, position = -1) {
    ReadResult read = files.read_vlr_sequential(s, position);
    if (!read.ok()) return std::move(read.status);
    if (read.end_of_file) break;
    const int p = slot.position_of(n);
    if (!go_on(progress, n)) return kStopped;
    std::int32_t number = n;
    if (ReadResult block = files.read_index_block(s, number, 'A'); !block.ok()) return std::move(block.status);
    slot.set_place(p, static_cast<std::int32_t>(read.position), static_cast<std::int32_t>(read.length));
    if (Status placed = files.write_index_block(s, n); !placed.ok()) return placed;
    if (Status written = write_signature(files, s, n); !written.ok()) return written;
  }
  return files.recount_records(s);
}

}  // namespace

Status index_records(storage::CardFiles& files, int s, const Progress& progress) {
  return files.slot(s).file_type == storage::file_type::kVlr ? index_vlr_records(files, s, progress)
                                                               : index_fixed_records(files, s, progress);
}

}  // namespace fylo::index
