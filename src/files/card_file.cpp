// Making, opening and writing card files.
#include "files/card_file.h"

#include <algorithm>

#include "files/files_messages.h"
#include "index/signature.h"
#include "storage/field_definitions.h"
#include "storage/source_header_format.h"
#include "storage/storage_messages.h"

namespace fylo::files {

using namespace fylo::storage;

namespace {

Status named_failure(Failure kind, std::string_view text, const NameBuffer& name, int error = 0) {
  return Status(kind, text, name.name, error);
}

// The field names of the card file's DEF file, when it has one. Only read,
// so it is not locked: the user may have it open as well.
void load_definitions(CardFiles& files, const console::FileSystem& fs, int s, const NameBuffer& name,
                      const Notice& notice) {
  const NameBuffer definitions{set_extension(name.name, kDefinitionExtension, name.kind), name.kind};
  FileSlot& def = files.slot(0);
  files.reset_slot(0);
  ReadResult h;
  if (open_source_file(files, fs, 0, definitions, Lock::kNone).ok()) {
    h = files.read_header(0, 'S');
    if (!h.ok() && notice) notice(h.status);
  }
  if (h.ok() && h.length == header::kSize && !def.is_foreign()) {
    def.status = 'O';
    def.data_start = static_cast<std::int32_t>(header::kSize);
    def.record_count = files.record_count(0);
    if (def.file_type >= file_type::kVlr) (void)files.recount_records(0);
    load_field_definitions(files, s, 0);
  }
  files.reset_slot(0);
}

// Both files of the slot committed to the disk.
Status sync_files(FileSlot& slot) {
  const bool source_synced = slot.source.sync() == 0;
  const bool index_synced = !slot.index.is_open() || slot.index.sync() == 0;
  if (source_synced && index_synced) return {};
  const console::File& failed = source_synced ? slot.index : slot.source;
  return file_failure(slot, failed, Failure::kSync, message::kNotOnDisk);
}

void set_slot_name(FileSlot& slot, std::string_view name) {
  std::fill(slot.file_name.begin() + kFileNamePrefix, slot.file_name.end(), '\0');
  std::copy_n(name.begin(), std::min(name.size(), kFileNameKept), slot.file_name.begin() + kFileNamePrefix);
}

}  // namespace

Status open_source_file(CardFiles& files, const console::FileSystem& fs, int s, const NameBuffer& name, Lock lock) {
  FileSlot& slot = files.slot(s);
  slot.clear_field_tables();
  slot.source = console::File{};
  const std::string path = fs.resolve(name.name);
  console::File file = path.empty() ? console::File{} : fs.open_path(path);
  // A file that can only be read opens for reading only (finish_open says so).
  if (!file.is_open()) return named_failure(Failure::kOpen, message::kUnableToOpen, name, file.error());
  const bool locked = lock == Lock::kNone ||
                      file.try_lock(lock == Lock::kShared ? console::File::LockKind::kShared
                                                          : console::File::LockKind::kExclusive);
  if (!locked) return named_failure(Failure::kOpen, message::kFileInUse, name, file.error());
  slot.source = std::move(file);
  slot.source_path = path;
  return {};
}

Status open_index_file(CardFiles& files, const console::FileSystem& fs, int s, const NameBuffer& name, char mode) {
  FileSlot& slot = files.slot(s);
  slot.index = console::File{};
  const std::string index_name = index_file_name(name);
  if (index_name.empty()) return named_failure(Failure::kNoIndex, message::kIndexNotBuilt, name);
  const std::string path = fs.resolve(index_name);
  if (path.empty()) return named_failure(Failure::kOpen, message::kIndexNotBuilt, name, ENOENT);
  // An index that exists is locked before it is emptied: it may be the
  // index of another open card file of the same base name.
  console::File file = fs.open_path(path);
  const bool existed = file.is_open();
  if (mode == 'B' && !existed) file = fs.create_path(path);
  if (!file.is_open() || (mode == 'B' && file.read_only()))
    return named_failure(Failure::kOpen, message::kIndexNotBuilt, name, file.is_open() ? EACCES : file.error());
  // Locked with its source: a second card file of the same base name would
  // otherwise write the same index. (An index opened is locked once it is
  // found to be the file's own: a text file beside an open card file may
  // open without it.)
  if (mode == 'B' && !file.try_lock()) return named_failure(Failure::kOpen, message::kIndexInUse, name, file.error());
  if (mode == 'B' && existed && file.truncate(0) != 0)
    return named_failure(Failure::kOpen, message::kIndexNotBuilt, name, file.error());
  slot.index = std::move(file);
  slot.index_path = path;
  return {};
}

namespace {

// Opens the index of the card file in slot s when there is one it may use
// (CardFiles::take_index), locked as its source is; its own index in use
// elsewhere refuses the file.
Status open_usable_index(CardFiles& files, const console::FileSystem& fs, int s, const NameBuffer& name,
                         const Notice& notice, Lock lock) {
  FileSlot& slot = files.slot(s);
  const std::string index_name = index_file_name(name);
  if (!index_name.empty() && !slot.read_only && lock != Lock::kShared) {
    // What a build stopped half way left: a build in progress holds its lock.
    const std::string stale = fs.resolve(index_name) + std::string(kNewIndexSuffix);
    if (console::File left = fs.open_path(stale); left.is_open() && left.try_lock()) (void)fs.remove_path(stale);
  }
  if (!open_index_file(files, fs, s, name, 'O').ok()) return {};
  if (Status taken = files.take_index(s); !taken.ok()) {
    if (notice) notice(taken);
    return {};
  }
  const auto kind = lock == Lock::kShared ? console::File::LockKind::kShared : console::File::LockKind::kExclusive;
  if (!slot.index.try_lock(kind)) return named_failure(Failure::kOpen, message::kIndexInUse, name, slot.index.error());
  return {};
}

}  // namespace

Status finish_open(CardFiles& files, const console::FileSystem& fs, int s, const NameBuffer& name,
                   const Notice& notice, const ForeignFormatQuestion& foreign_format, Lock lock) {
  FileSlot& slot = files.slot(s);
  if (ReadResult h = files.read_header(s, 'S'); !h.ok()) return std::move(h.status);
  if (Status read_only = files.read_only_reason(s); !read_only.ok() && notice) notice(read_only);
  slot.data_start = static_cast<std::int32_t>(header::kSize);
  slot.index_status = 'N';
  if (Status index = open_usable_index(files, fs, s, name, notice, lock); !index.ok()) return index;
  if (slot.is_foreign()) {
    if (!slot.indexed()) {
      const int type = foreign_format ? foreign_format() : 0;
      if (type == 0) return Status(Failure::kOpen, {}, name.name);  // given up: nothing to tell
      slot.file_type = type;
    }
    slot.number_of_fields = 0;
    slot.data_start = 0;
    slot.record_size = 1;
  }
  slot.status = 'O';
  slot.memory_first = slot.memory_last = 0;
  set_slot_name(slot, name.name);
  if (Status settled = files.settle_record_move(s); !settled.ok() && notice) notice(settled);
  slot.record_count = files.record_count(s);
  if (slot.file_type >= file_type::kVlr)
    if (Status counted = files.recount_records(s); !counted.ok() && notice) notice(counted);
  if (slot.file_type < file_type::kFirstForeign && name.kind != ExtensionKind::kDefinition)
    load_definitions(files, fs, s, name, notice);
  return {};
}

Status open_card_file(CardFiles& files, const console::FileSystem& fs, int s, const NameBuffer& name,
                      const Notice& notice, int foreign_type, Lock lock) {
  files.reset_slot(s);
  Status opened = open_source_file(files, fs, s, name, lock);
  if (opened.ok()) opened = finish_open(files, fs, s, name, notice, [foreign_type] { return foreign_type; }, lock);
  if (!opened.ok()) files.reset_slot(s);
  return opened;
}

Status create_card_file(CardFiles& files, const console::FileSystem& fs, int s, const NameBuffer& name,
                        bool with_index) {
  FileSlot& slot = files.slot(s);
  if (!has_base_name(name.name)) return named_failure(Failure::kOpen, message::kNoBaseName, name);
  const std::string path = fs.resolve(name.name);
  if (!path.empty() && fs.open_path(path).is_open()) return named_failure(Failure::kOpen, message::kFilePresent, name);
  console::File file = path.empty() ? console::File{} : fs.create_path(path);
  if (!file.is_open()) return named_failure(Failure::kOpen, message::kCreationFailed, name, file.error());
  // Held as an open card file is, so that no other program writes it meanwhile.
  if (!file.try_lock()) return named_failure(Failure::kOpen, message::kFileInUse, name, file.error());
  slot.source = std::move(file);
  slot.source_path = path;
  slot.cached_block = -1;
  slot.memory_first = slot.memory_last = 0;
  slot.index_status = 'N';
  slot.set_block_geometry(slot.file_type);
  // A build that fails part way (a full disk) leaves none of its files.
  std::string index_path;
  const auto undo = [&](Status failed) {
    files.reset_slot(s);
    (void)fs.remove_path(path);
    if (!index_path.empty()) (void)fs.remove_path(index_path);
    return failed;
  };
  if (slot.file_type != file_type::kUnknown) {
    if (!with_index || name.kind == ExtensionKind::kDefinition) {
      if (Status written = files.write_header('S', s); !written.ok()) return undo(written);
    } else {
      if (Status opened = open_index_file(files, fs, s, name, 'B'); !opened.ok()) return undo(opened);
      index_path = fs.resolve(index_file_name(name));
      if (Status written = files.write_header('B', s); !written.ok()) return undo(written);
      if (ReadResult h = files.read_header(s, 'I'); !h.ok()) return undo(std::move(h.status));
    }
  }
  slot.status = 'O';
  slot.data_start = slot.file_type == file_type::kUnknown ? 0 : static_cast<std::int32_t>(header::kSize);
  set_slot_name(slot, name.name);
  slot.record_count = 0;
  return {};
}

StoreResult store_record(CardFiles& files, int f, std::int32_t r, Commit commit) {
  StoreResult result;
  FileSlot& slot = files.slot(f);
  // The order keeps a kill at any instant harmless: the bits of the new text
  // join the old ones first, so that a search finds whichever text is on
  // disk; then the record; then the bits of the old text go. A record the
  // index cannot take is not written, as no search would find it.
  const bool signed_file = !slot.is_foreign() && slot.indexed();
  index::SignatureBefore before;
  if (signed_file)
    if (const Status added = index::add_signature(files, f, r, before); !added.ok()) {
      result.written = Status(added.kind(), storage::message::kRecordNotSaved, added.file(), added.error());
      return result;
    }
  result.written = files.write_record(f, r);
  if (!result.stored()) {
    // The old text is still the record: its bits alone are put back. Should
    // that fail, the index keeps the new text's bits too, or a block that
    // counts the record: the user is told.
    if (signed_file) result.indexed = index::restore_signature(files, f, r, before);
    return result;
  }
  if (signed_file)
    if (const Status indexed = index::write_signature(files, f, r); !indexed.ok())
      result.indexed = Status(indexed.kind(), message::kIndexNotUpdated, indexed.file(), indexed.error());
  if (commit == Commit::kNow) {
    result.synced = sync_files(slot);
    result.counted = files.recount_records(f);
  }
  return result;
}

Status commit_files(CardFiles& files, int f) {
  Status synced = sync_files(files.slot(f));
  Status counted = files.recount_records(f);
  return synced.ok() ? counted : synced;
}

}  // namespace fylo::files
