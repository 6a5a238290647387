// A card file's index built anew beside the old one, which it replaces only
// when every record is indexed.
#include "files/card_file.h"
#include "files/files_messages.h"
#include "index/index_builder.h"
#include "storage/storage_messages.h"

namespace fylo::files {
namespace {

using namespace fylo::storage;

// The new index is written under the index file's name with this added.
constexpr std::string_view kNewIndexSuffix = "~";

// The slot's index state, put back when a new index could not be built.
struct IndexState {
  char index_status;
  int strings_per_record;
  int block_size;
  std::size_t length_table, signature_area;
};

IndexState index_state(const FileSlot& s) {
  return {s.index_status, s.strings_per_record, s.block_size, s.length_table, s.signature_area};
}

void restore(FileSlot& s, const IndexState& state) {
  s.index_status = state.index_status;
  s.set_strings_per_record(state.strings_per_record);
  s.block_size = state.block_size;
  s.length_table = state.length_table;
  s.signature_area = state.signature_area;
  s.cached_block = -1;
}

// Builds the index into the file at path; the slot then holds it.
Status build_into(CardFiles& files, const console::FileSystem& fs, int s, const std::string& path,
                  const IndexProgress& progress) {
  FileSlot& slot = files.slot(s);
  slot.index = fs.create_path(path);
  if (!slot.index.is_open())
    return Status(Failure::kOpen, message::kIndexNotCreated, std::string(slot.name()), slot.index.error());
  // Held as the index of an open card file is (see open_index_file).
  if (!slot.index.try_lock())
    return Status(Failure::kOpen, message::kIndexInUse, std::string(slot.name()), slot.index.error());
  if (Status written = files.write_header('M', s); !written.ok()) return written;
  if (ReadResult h = files.read_header(s, 'I'); !h.ok()) return std::move(h.status);
  if (progress.started) progress.started();
  Status indexed = index::index_records(files, s, progress.record);
  if (progress.finished) progress.finished();
  if (indexed.ok() && slot.index.sync() != 0)
    return file_failure(slot, slot.index, Failure::kSync, storage::message::kIndexBlockNotStored);
  return indexed;
}

}  // namespace

Status rebuild_index(CardFiles& files, const console::FileSystem& fs, int s, int strings_per_record,
                     const IndexProgress& progress) {
  FileSlot& slot = files.slot(s);
  // The slot's own name decides whether it may have an index; the index goes
  // beside the source file even when the current directory has changed since
  // it was opened.
  const NameBuffer name{slot.source_path, extension_kind(slot.name())};
  const std::string index_name = index_file_name(name);
  const std::string path = index_name.empty() ? std::string{} : fs.resolve(index_name);
  const IndexState old = index_state(slot);
  // The old index's cache gets the writes made to it so far; it goes with
  // the old index once the new one replaces it.
  const std::optional<console::FileId> old_id = slot.index.id();
  files.close_signature_cache(s);
  slot.index = console::File{};
  // Whether built beside it or in its place, the index ends up here.
  slot.index_path = path;
  slot.index_status = 'N';
  slot.cached_block = -1;
  slot.memory_first = slot.memory_last = 0;
  if (path.empty()) return Status(Failure::kOpen, message::kIndexNotCreated, std::string(slot.name()));

  slot.set_strings_per_record(strings_per_record);
  const std::string new_path = path + std::string(kNewIndexSuffix);
  // Held while building: an index that another open card file of the same
  // base name holds is not replaced under it.
  console::File guard = fs.open_path(path);
  Status built = guard.is_open() && !guard.try_lock()
                     ? Status(Failure::kOpen, message::kIndexInUse, std::string(slot.name()))
                     : build_into(files, fs, s, new_path, progress);
  const bool beside = !(built.kind() == Failure::kOpen && built.message() == message::kIndexNotCreated);
  guard.close();  // the index the slot takes is locked by its own handle
  // A directory that takes no new file: the index is built in its place.
  if (!beside) built = build_into(files, fs, s, path, progress);
  // The new index is complete and on the disk: only now does it replace the
  // old one, and the directory is committed so that the rename lasts.
  if (built.ok() && beside)
    if (const int error = fs.replace_path(new_path, path); error != 0)
      built = Status(Failure::kWrite, message::kIndexNotCreated, std::string(slot.name()), error);
  if (!built.ok()) {
    slot.index = console::File{};
    restore(slot, old);
    if (beside) {
      (void)fs.remove_path(new_path);
      if (old.index_status == 'S') {
        slot.index = fs.open_path(path);
        if (slot.index.is_open() && !slot.index.try_lock()) slot.index = console::File{};
      }
    }
    if (!slot.index.is_open()) slot.index_status = 'N';
    (void)files.recount_records(s);
    return built;
  }
  if (old_id && old_id != slot.index.id()) files.remove_signature_cache(*old_id);
  // Made while the new blocks are still in memory, so that the first search
  // finds it ready.
  (void)files.signature_cache(s);
  return built;
}

}  // namespace fylo::files
