// The signature cache of one open index (signature_cache_format.h): made
// from the index when a search finds none that is exact, read by trigram as
// the search screens, and kept exact as the process writes index blocks.
//
// Exact or stale, never wrong: a cache is used only while its header's stamp
// is the index file's own (identity, size, last changes in nanoseconds).
// Before the first change of a session of writes its stamp on the disk is
// cleared; the words then follow every block written (held for a run of
// blocks, and written out before the cache is read), and only when the
// session ends (the file closed, or a search begins) are they synced and the
// index's new stamp written. A process killed in between leaves a stale
// cache, which is made again. Any failure of the cache's own file leaves the
// search to read the index as it would without one.
//
// Each cache records its index's path, so that whenever one is made the
// caches of indexes that are gone can be told and removed.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "console/file_faults.h"
#include "console/file_system.h"
#include "storage/index_format.h"
#include "storage/signature_cache_header.h"

namespace fylo::storage {

// Where the caches live: DIRECTORY/fylo/ (none are kept when it is empty),
// and for tests the faults of their files.
struct SignatureCacheSetting {
  std::string directory;
  std::shared_ptr<console::FaultPlan> faults;
};

// $XDG_CACHE_HOME, else $HOME/.cache; empty when neither is set.
std::string user_cache_directory();
// The cache file of the index with that identity, and its name alone.
std::string signature_cache_name(const console::FileId& index);
std::string signature_cache_path(const std::string& directory, const console::FileId& index);

// Removes from the cache files' directory (DIRECTORY/fylo) every other
// cache than `keep` (a file name) whose index is gone: its recorded path
// names no file of the device and inode its name gives. And every ".new" a
// process that no longer runs left, or older than a day. Only Fylo's own
// regular files are removed, never what a link names; a file that cannot be
// judged or removed is left.
void prune_signature_caches(const std::string& cache_files, std::string_view keep);

class SignatureCache {
 public:
  using Area = std::span<const std::uint8_t, index_format::kSignatureAreaSize>;

  // Ready for a search of index: a session of writes ended, or the cache
  // made when there is none that is exact. False: read the index blocks.
  // index_path: the absolute path the index was opened by, which the cache
  // records (none is made without one).
  bool prepare_search(const SignatureCacheSetting& setting, console::File& index, const std::string& index_path,
                      const IndexGeometry& geometry);
  // Before index is changed: an exact cache has its stamp cleared on the
  // disk, and follows the writes from now on.
  void before_write(const SignatureCacheSetting& setting, console::File& index, const std::string& index_path,
                    const IndexGeometry& geometry);
  // After data block `block` was written with area. The words of blocks
  // written one after the other are held and go to the cache file together
  // (a run's words in one write), before the cache is read or stamped.
  void block_written(std::int32_t block, Area area);
  // A write of the index failed part way: what its blocks hold is not known,
  // and the next search makes the cache again.
  void write_failed() {
    if (state_ == State::kDirty) give_up(State::kNone);
  }
  // Ends a session of writes: the words synced, then the index's stamp
  // written. Then forgets the cache.
  void close(console::File& index);

  // Exact for the index it was prepared for.
  bool ready() const { return state_ == State::kClean || state_ == State::kDirty; }
  std::int32_t blocks() const { return blocks_; }
  // Counts the blocks written in this process: a search holding words read
  // before reads them again once this has moved.
  std::uint64_t changes() const { return changes_; }
  // Word t (0 to 250) of blocks first .. first + out.size() / 2 - 1, as the
  // blocks hold them; false when the file could not be read (the cache is
  // then given up).
  bool read_words(int t, std::int32_t first, std::span<std::uint8_t> out);
  // The words of trigram t for blocks first on will be read soon.
  void will_need(int t, std::int32_t first, std::int32_t count) const;

 private:
  enum class State {
    kUnknown,      // not looked at for this index
    kNone,         // no exact cache: a search makes one
    kClean,        // exact, its stamp on the disk
    kDirty,        // exact, its stamp cleared on the disk
    kUnavailable,  // could not be made or written: none for this index
  };
  // Forgets the state of another index than this one.
  void follow(const SignatureCacheSetting& setting, console::File& index, const std::string& index_path,
              const IndexGeometry& geometry);
  // Opens the cache file when it is exact for index (kClean), else kNone.
  void open_existing(console::File& index);
  // Makes the cache anew from the index, under a new name renamed over the
  // old once it is whole and on the disk.
  bool build(console::File& index);
  // Stamps the writes of a session (kDirty to kClean); false when the cache
  // had to be given up.
  bool finish_writes(console::File& index);
  // Writes the header of this cache with that stamp (none: cleared).
  bool write_header(console::File& file, std::int32_t blocks, const console::FileStamp& stamp);
  // A stamp that no later change of the index can repeat.
  static std::optional<console::FileStamp> settled_stamp(console::File& index);
  void give_up(State state);
  // Writes the words of the blocks held; false when the cache had to be
  // given up.
  bool write_held();
  console::File open_file(const std::string& path, bool create) const;

  State state_ = State::kUnknown;
  SignatureCacheSetting setting_;
  std::optional<console::FileId> index_id_;
  std::string index_path_;
  IndexGeometry geometry_;
  std::string path_;
  console::File file_;
  std::int32_t blocks_ = 0;
  std::int32_t capacity_ = 0;
  console::FileStamp stamp_;  // of the index, as the header on the disk holds it (kClean)
  std::uint64_t changes_ = 0;
  // The areas of blocks held_first_ on, written to the index but not yet to
  // the cache file.
  std::vector<std::uint8_t> held_;
  std::int32_t held_first_ = 0;
};

}  // namespace fylo::storage
