// The signature cache's states: opened and checked against the index,
// stamped, cleared before writes, and following the blocks written.
#include "storage/signature_cache.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <thread>

#include "storage/signature_cache_format.h"

namespace fylo::storage {

namespace format = signature_cache_format;

// A relative XDG_CACHE_HOME is passed over in favour of HOME. With neither usable the result is
// empty, which follow takes as no cache at all.
std::string user_cache_directory() {
  if (const char* cache = std::getenv("XDG_CACHE_HOME"); cache != nullptr && cache[0] == '/') return cache;
  if (const char* home = std::getenv("HOME"); home != nullptr && home[0] != '\0') return std::string(home) + "/.cache";
  return {};
}

// Named by file identity, not by path, so an index renamed in place still finds its cache: device
// 2049 and inode 77 give "2049-77" and the suffix.
std::string signature_cache_name(const console::FileId& index) {
  return std::to_string(index.device) + "-" + std::to_string(index.inode) + std::string(format::kSuffix);
}

std::string signature_cache_path(const std::string& directory, const console::FileId& index) {
  return directory + "/" + std::string(format::kDirectory) + "/" + signature_cache_name(index);
}

console::File SignatureCache::open_file(const std::string& path, bool create) const {
  console::File file = create ? console::File::create_new(path) : console::File::open(path);
  if (setting_.faults && file.is_open())
    if (auto faults = setting_.faults->match(path)) file.inject(std::move(faults));
  return file;
}

// Binds the cache to one index, geometry and directory. While none of these change it returns at
// once and the state stands; otherwise the old cache file is closed and the new one is not opened
// until prepare_search or before_write finds kUnknown.
void SignatureCache::follow(const SignatureCacheSetting& setting, console::File& index,
                            const std::string& index_path, const IndexGeometry& geometry) {
  const std::optional<console::FileId> id = index.id();
  if (id == index_id_ && geometry == geometry_ && setting.directory == setting_.directory &&
      index_path == index_path_)
    return;
  file_.close();
  // A path that is not absolute, or too long to record, could not tell
  // later whether the index is gone.
  const bool recordable = !index_path.empty() && index_path.front() == '/' &&
                          index_path.size() <= format::kMaxPathLength;
  state_ = setting.directory.empty() || !id || !recordable ? State::kUnavailable : State::kUnknown;
  setting_ = setting;
  index_id_ = id;
  index_path_ = index_path;
  geometry_ = geometry;
  path_ = id ? signature_cache_path(setting.directory, *id) : std::string();
}

// Drops the file and the words not yet written. The state chosen decides what follows: after kNone
// the next search builds the cache again, after kUnavailable it is left alone until close or
// follow starts over.
void SignatureCache::give_up(State state) {
  file_.close();
  held_.clear();
  state_ = state;
}

// Accepts a cache file only when its header fits this geometry, its size fits its capacity, and
// its stamp equals the index's present one. Anything else ends in kNone, so stale words are
// rebuilt rather than searched.
void SignatureCache::open_existing(console::File& index) {
  state_ = State::kNone;
  file_ = open_file(path_, false);
  const std::optional<console::FileStamp> now = index.stamp();
  SignatureCacheHeaderBytes bytes{};
  if (!file_.is_open() || file_.read_only() || !now || geometry_.block_size <= 0 || file_.seek(0) < 0 ||
      file_.read(bytes) != static_cast<std::int64_t>(bytes.size()))
    return give_up(State::kNone);
  const std::optional<SignatureCacheHeader> header = decode_signature_cache_header(bytes);
  // The block count must also follow from the stamped index size, less the header block: 10240
  // bytes in blocks of 1024 make 10 - 1 = 9.
  const bool adds_up = header && header->geometry.block_size == geometry_.block_size &&
                       header->geometry.strings_per_record == geometry_.strings_per_record &&
                       header->capacity > 0 && header->capacity % format::kCapacityStep == 0 &&
                       header->blocks >= 0 && header->blocks <= header->capacity &&
                       header->blocks == header->stamp.size / geometry_.block_size - 1 &&
                       file_.size() == format::file_size(header->capacity);
  if (!adds_up || header->stamp != *now) return give_up(State::kNone);
  blocks_ = header->blocks;
  capacity_ = header->capacity;
  stamp_ = header->stamp;
  state_ = State::kClean;
}

// Returns true only after the sync, which before_write relies on: the cleared stamp has to be down
// before the index changes.
bool SignatureCache::write_header(console::File& file, std::int32_t blocks, const console::FileStamp& stamp) {
  SignatureCacheHeaderBytes bytes;
  const std::size_t used =
      encode_signature_cache_header({geometry_, blocks, capacity_, stamp, index_path_}, bytes);
  return file.seek(0) >= 0 &&
         file.write(std::span(bytes).first(used)) == static_cast<std::int64_t>(used) && file.sync() == 0;
}

std::optional<console::FileStamp> SignatureCache::settled_stamp(console::File& index) {
  // A file's change times come from a clock that moves in steps (whole
  // seconds on some file systems): a change made in the same step as the
  // stamp would leave it unchanged. The stamp is taken once the clock has
  // moved past it.
  constexpr std::int64_t kSecond = 1000000000;
  constexpr int kTries = 50;  // of a millisecond each
  for (int k = 0; k < kTries; ++k) {
    // Read afresh each round, so a change made during the wait is waited out too.
    const std::optional<console::FileStamp> stamp = index.stamp();
    if (!stamp) return std::nullopt;
    // A change time of exactly 5 s may come from a clock of whole seconds, so the file clock must
    // pass 6 s; one of 5.25 s need only be passed itself.
    const std::int64_t step = stamp->changed_ns % kSecond == 0 ? kSecond : 0;
    if (console::file_clock_ns() > stamp->changed_ns + step) return stamp;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return std::nullopt;
}

// Takes a dirty cache back to clean. True also when there was nothing to stamp; false means the
// cache has been given up.
bool SignatureCache::finish_writes(console::File& index) {
  if (state_ != State::kDirty) return true;
  if (!write_held()) return false;
  // The index on the disk first, then the words, and only then the stamp
  // that says they agree.
  const std::optional<console::FileStamp> stamp =
      index.sync() == 0 && file_.sync() == 0 ? settled_stamp(index) : std::nullopt;
  // An index too short for its header block gives -1, and one grown past the capacity cannot be
  // covered; both drop the cache.
  const std::int64_t blocks = stamp ? stamp->size / geometry_.block_size - 1 : -1;
  if (!stamp || blocks < 0 || blocks > capacity_ || !write_header(file_, static_cast<std::int32_t>(blocks), *stamp)) {
    give_up(State::kNone);
    return false;
  }
  blocks_ = static_cast<std::int32_t>(blocks);
  stamp_ = *stamp;
  state_ = State::kClean;
  return true;
}

// Runs the states in order: bind, stamp pending writes, open an unknown cache, compare stamps,
// build if none is left. Each step may leave kNone for the build to pick up.
bool SignatureCache::prepare_search(const SignatureCacheSetting& setting, console::File& index,
                                    const std::string& index_path, const IndexGeometry& geometry) {
  follow(setting, index, index_path, geometry);
  // A search may be the last thing done before a kill: the writes before it
  // are stamped, so that the cache outlives the process.
  (void)finish_writes(index);
  if (state_ == State::kUnknown) open_existing(index);
  // Catches an index changed without before_write having been called.
  if (state_ == State::kClean && index.stamp() != stamp_) give_up(State::kNone);
  if (state_ == State::kNone && !build(index)) give_up(State::kUnavailable);
  return state_ == State::kClean;
}

// To be called before the index is written. Only the first write after a clean state costs a
// header write and a sync; while the cache is dirty, later calls return early.
void SignatureCache::before_write(const SignatureCacheSetting& setting, console::File& index,
                                  const std::string& index_path, const IndexGeometry& geometry) {
  follow(setting, index, index_path, geometry);
  if (state_ == State::kUnknown) open_existing(index);
  if (state_ != State::kClean) return;
  // The empty stamp goes to the disk first, so a kill between here and finish_writes leaves a
  // cache that open_existing refuses.
  if (index.stamp() != stamp_ || !write_header(file_, blocks_, {}))
    return give_up(State::kNone);
  state_ = State::kDirty;
}

// Gathers signature areas in memory so that a run of blocks costs one set of writes. It acts only
// in the dirty state, which before_write must have set.
void SignatureCache::block_written(std::int32_t block, Area area) {
  if (state_ != State::kDirty) return;
  if (block < 1 || block > capacity_) return give_up(State::kNone);  // made again, larger, by the next search
  // Held while the blocks written follow on from those held (a run of new
  // records, a copy), up to kHeldBlocks of them.
  constexpr std::size_t kHeldBlocks = 256;
  const auto held = static_cast<std::int32_t>(held_.size() / area.size());
  // With blocks 10 to 12 held, 11 replaces its held area and 13 is appended, while 9 or 14 has the
  // held ones written out first.
  const bool follows = block >= held_first_ && block <= held_first_ + held;
  if (held > 0 && (!follows || held_.size() == kHeldBlocks * area.size()) && !write_held()) return;
  if (held_.empty()) held_first_ = block;
  const auto at = static_cast<std::size_t>(block - held_first_) * area.size();
  if (at == held_.size()) held_.resize(at + area.size());
  std::copy(area.begin(), area.end(), held_.begin() + static_cast<std::ptrdiff_t>(at));
  ++changes_;
  if (block > blocks_) blocks_ = block;
}

// Turns areas held block by block into the file's layout, where word t of consecutive blocks lies
// together. Each pass gathers one word from every held block and writes them in one piece.
bool SignatureCache::write_held() {
  const std::size_t blocks = held_.size() / index_format::kSignatureAreaSize;
  if (blocks == 0) return true;
  std::vector<std::uint8_t> words(blocks * format::kWordSize);
  for (int t = 0; t < format::kRuns; ++t) {
    for (std::size_t k = 0; k < blocks; ++k) {
      const std::size_t from = k * index_format::kSignatureAreaSize + static_cast<std::size_t>(t) * format::kWordSize;
      std::copy_n(held_.begin() + static_cast<std::ptrdiff_t>(from), format::kWordSize,
                  words.begin() + static_cast<std::ptrdiff_t>(k * format::kWordSize));
    }
    if (file_.seek(format::word_offset(t, capacity_, held_first_)) < 0 ||
        file_.write(words) != static_cast<std::int64_t>(words.size())) {
      give_up(State::kNone);
      return false;
    }
  }
  held_.clear();
  return true;
}

// Pending writes are stamped only if the index given is the one followed. Otherwise the cache file
// keeps its empty stamp and is built again later.
void SignatureCache::close(console::File& index) {
  if (index.is_open() && index.id() == index_id_) (void)finish_writes(index);
  file_.close();
  held_.clear();
  state_ = State::kUnknown;
  index_id_.reset();
}

// Held words are written out first, since the read goes to the file and would miss them. A short
// read makes the cache unavailable instead of having the next search rebuild it.
bool SignatureCache::read_words(int t, std::int32_t first, std::span<std::uint8_t> out) {
  if (!ready() || !write_held()) return false;
  const auto count = static_cast<std::int64_t>(out.size());
  if (file_.read_at(format::word_offset(t, capacity_, first), out) != count) {
    give_up(State::kUnavailable);
    return false;
  }
  return true;
}

void SignatureCache::will_need(int t, std::int32_t first, std::int32_t count) const {
  if (ready())
    file_.will_need(format::word_offset(t, capacity_, first), static_cast<std::int64_t>(count) * format::kWordSize);
}

}  // namespace fylo::storage
