// Card files made, opened and written without a screen: the operations that
// the Files dialogs, the sample maker, the tests and the batch companion
// share. Each returns a Status; the caller shows or prints it.
#pragma once

#include <cstdint>
#include <functional>

#include "console/file_system.h"
#include "storage/card_files.h"
#include "storage/file_names.h"
#include "storage/status.h"

namespace fylo::files {

// How an open card file is locked: exclusively by whatever may write it, and
// shared by a reader (the batch companion's reading commands).
enum class Lock { kNone, kExclusive, kShared };

// Opens the named source file for reading and writing (or for reading only,
// when that is all it allows) into slot s, locked as asked. kOpen when it
// cannot be opened, kFileInUse (kOpen) when another program holds it.
storage::Status open_source_file(storage::CardFiles& files, const console::FileSystem& fs, int s,
                                 const storage::NameBuffer& name, Lock lock = Lock::kExclusive);
// mode 'O' opens (for reading only, when that is all it allows), 'B' creates
// the index file of the name into slot s, locked (kIndexInUse when another
// open file holds it; finish_open locks an opened one that is the file's
// own). Always fails (kNoIndex) for a DEF name.
storage::Status open_index_file(storage::CardFiles& files, const console::FileSystem& fs, int s,
                                const storage::NameBuffer& name, char mode);

// What opening a card file met on the way without failing: a file that opens
// for reading only, an index left out (a wrong header, another file's, one
// that cannot be written, a damaged size).
using Notice = std::function<void(const storage::Status&)>;
// Asked for an unindexed foreign file: its type (11-13, with the slot's
// delimiter set), or 0 to give up the open.
using ForeignFormatQuestion = std::function<int()>;

// After open_source_file: reads the headers, opens the index (locked as the
// source was), takes the foreign format, counts the records and loads the
// field definitions; the slot is then open (status O) under the name. A
// failure leaves the slot to the caller to reset.
storage::Status finish_open(storage::CardFiles& files, const console::FileSystem& fs, int s,
                            const storage::NameBuffer& name, const Notice& notice,
                            const ForeignFormatQuestion& foreign_format, Lock lock = Lock::kExclusive);
// The whole open, for callers without a screen: an unindexed foreign file
// takes foreign_type with the slot's delimiter as set. A failure resets the slot.
storage::Status open_card_file(storage::CardFiles& files, const console::FileSystem& fs, int s,
                               const storage::NameBuffer& name, const Notice& notice = {},
                               int foreign_type = storage::file_type::kAscii, Lock lock = Lock::kExclusive);

// Creates the named source file (refused, kOpen "File present", when it
// exists) and, for a card file that is not a DEF file and with_index, its
// index file, from the attributes already set in slot s (type, record size,
// fields, margins, strings per record), and writes their headers. The slot
// then holds the files open as an open card file (status O). A failure
// removes the files it made; a name without a base name is refused.
storage::Status create_card_file(storage::CardFiles& files, const console::FileSystem& fs, int s,
                                 const storage::NameBuffer& name, bool with_index = true);

// What storing a record did, step by step; each failed step has its text.
struct [[nodiscard]] StoreResult {
  storage::Status written;  // the record itself (kLeftover: stored, an old copy not cleared)
  storage::Status indexed;  // its signature strings (not written: putting the old ones back)
  storage::Status synced;   // both files committed to the disk
  storage::Status counted;  // kDamaged: the records were counted from the source

  bool stored() const { return written.stored(); }
  bool complete() const { return stored() && indexed.ok() && synced.ok(); }
};

// When a stored record is committed to the disk: at once, or (a batch of
// records appended) by commit_files after the last.
enum class Commit { kNow, kLater };

// Stores the record buffer as record r of open file f: the record, then its
// signature strings (a native card file), then both files committed to the
// disk, and the records counted afresh. After a failed write the index is
// only put back as it was; the steps after a stored record are tried
// whatever fails. With kLater the commit and the count are left to
// commit_files.
StoreResult store_record(storage::CardFiles& files, int f, std::int32_t r, Commit commit = Commit::kNow);
// Commits both files of f to the disk and counts its records afresh.
storage::Status commit_files(storage::CardFiles& files, int f);

// Progress of rebuild_index: started once the new index file is made and
// its header written, then each record number as it is indexed (false stops
// the work, the new index dropped), and finished when the records are done
// with, indexed or not.
struct IndexProgress {
  std::function<void()> started;
  std::function<bool(std::int32_t)> record;
  std::function<void()> finished;
};
// Builds the index of open card file s anew with the given signature
// strings per record, beside the old index, which it replaces only when
// complete: a failure leaves the file with the index it had.
storage::Status rebuild_index(storage::CardFiles& files, const console::FileSystem& fs, int s,
                              int strings_per_record, const IndexProgress& progress = {});

}  // namespace fylo::files
