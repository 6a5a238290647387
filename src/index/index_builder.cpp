// Building a card file's index from its records.
#include "index/index_builder.h"

#include <vector>

#include "index/signature.h"
#include "storage/source_header_format.h"

namespace fylo::index {
namespace {

using storage::ReadResult;
using storage::Status;

// The index blocks made one after another in the slot's block buffer and
// written many at a time: a record's place and signature go straight into
// its block, which is written once, where changing each block on the disk
// for every record made four system calls a record. The file comes out byte
// for byte as the record-by-record writes leave it.
class BlockRun {
 public:
  BlockRun(storage::CardFiles& files, int s) : files_(files), s_(s), slot_(files.slot(s)) {}

  // Makes the block buffer the block of record n, the blocks before it done.
  Status reach(std::int32_t n) {
    const std::int32_t block = slot_.block_of(n);
    while (current_ < block) {
      if (current_ >= 1)
        if (Status kept = keep(); !kept.ok()) return kept;
      slot_.clear_block(++current_ == 1);
    }
    return {};
  }
  // Writes what is left; the block buffer stays the cached last block.
  Status finish() {
    if (current_ < 1) return {};
    if (Status kept = keep(); !kept.ok()) return kept;
    if (Status written = write(); !written.ok()) return written;
    slot_.cached_block = current_;
    return {};
  }

 private:
  static constexpr std::size_t kRunBytes = 512 * 1024;

  Status keep() {
    const auto block = std::span(slot_.block).first(static_cast<std::size_t>(slot_.block_size));
    run_.insert(run_.end(), block.begin(), block.end());
    return run_.size() < kRunBytes ? Status{} : write();
  }
  Status write() {
    if (Status written = files_.write_index_blocks(s_, first_, run_); !written.ok()) return written;
    first_ += static_cast<std::int32_t>(run_.size() / static_cast<std::size_t>(slot_.block_size));
    run_.clear();
    return {};
  }

  storage::CardFiles& files_;
  int s_;
  storage::FileSlot& slot_;
  std::vector<std::uint8_t> run_;
  std::int32_t first_ = 1;    // the block that starts the run
  std::int32_t current_ = 0;  // the block in the block buffer
};

bool go_on(const Progress& progress, std::int32_t n) { return !progress || progress(n); }
const Status kStopped(storage::Failure::kStopped, {});

// Stopped by the progress: the records before stay indexed, as they were
// written.
Status stopped(BlockRun& blocks) {
  if (Status written = blocks.finish(); !written.ok()) return written;
  return kStopped;
}

void add_signature(storage::CardFiles& files, int s, std::int32_t n) {
  storage::FileSlot& slot = files.slot(s);
  // The record's columns of a new block are clear already.
  compute_signature(slot.strings_per_record, slot.position_of(n) * slot.strings_per_record, files.record_buffer(),
                    slot.signature_bytes());
}

Status index_fixed_records(storage::CardFiles& files, int s, const Progress& progress) {
  BlockRun blocks(files, s);
  const std::int32_t count = files.record_count(s);
  for (std::int32_t n = 1; n <= count; ++n) {
    if (ReadResult read = files.read_record(s, n); !read.ok()) return std::move(read.status);
    if (!go_on(progress, n)) return stopped(blocks);
    if (Status reached = blocks.reach(n); !reached.ok()) return reached;
    add_signature(files, s, n);
  }
  return blocks.finish();
}

Status index_vlr_records(storage::CardFiles& files, int s, const Progress& progress) {
  storage::FileSlot& slot = files.slot(s);
  BlockRun blocks(files, s);
  // Block 1 is there even for no records; where a block holds one record
  // only, so is block 2, record 1's.
  if (Status reached = blocks.reach(slot.records_per_block == 1 ? 1 : 0); !reached.ok()) return reached;
  std::int64_t position = storage::header::kSize;
  for (std::int32_t n = 1;; ++n, position = -1) {
    ReadResult read = files.read_vlr_sequential(s, position);
    if (!read.ok()) return std::move(read.status);
    if (read.end_of_file) break;
    if (!go_on(progress, n)) return stopped(blocks);
    if (Status reached = blocks.reach(n); !reached.ok()) return reached;
    slot.set_place(slot.position_of(n), static_cast<std::int32_t>(read.position),
                   static_cast<std::int32_t>(read.length));
    add_signature(files, s, n);
  }
  if (Status written = blocks.finish(); !written.ok()) return written;
  return files.recount_records(s);
}

}  // namespace

Status index_records(storage::CardFiles& files, int s, const Progress& progress) {
  return files.slot(s).file_type == storage::file_type::kVlr ? index_vlr_records(files, s, progress)
                                                               : index_fixed_records(files, s, progress);
}

}  // namespace fylo::index
