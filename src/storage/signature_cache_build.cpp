// Making a signature cache from its index: the index read in slices of
// blocks, each slice's words turned into a piece of every trigram's run, so
// that neither the index nor the cache is ever held whole in memory.
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <vector>

#include "storage/signature_cache.h"
#include "storage/signature_cache_format.h"

namespace fylo::storage {

namespace format = signature_cache_format;

namespace {

constexpr std::int64_t kSliceBlocks = 2048;

// The blocks first .. first + count - 1 of the index into bytes; a block
// that cannot be read gets every signature bit set, so that it screens
// nothing out, as a search reading the index would have it.
bool read_slice(console::File& index, const IndexGeometry& g, std::int64_t first, std::int64_t count,
                std::span<std::uint8_t> bytes) {
  const std::int64_t b = g.block_size;
  const auto want = static_cast<std::size_t>(count * b);
  if (index.seek(first * b) >= 0 && index.read(bytes.first(want)) == static_cast<std::int64_t>(want)) return true;
  for (std::int64_t k = 0; k < count; ++k) {
    const auto block = bytes.subspan(static_cast<std::size_t>(k * b), static_cast<std::size_t>(b));
    const std::int64_t got = index.seek((first + k) * b) < 0 ? -1 : index.read(block);
    if (got >= 0 && got < b) return false;  // the index is shorter than it was
    if (got < 0) std::fill(block.begin(), block.end(), std::uint8_t{0xFF});
  }
  return true;
}

// Every trigram's words of the slice, run after run.
void transpose(const IndexGeometry& g, std::int64_t count, std::span<const std::uint8_t> bytes,
               std::span<std::uint8_t> runs) {
  const auto n = static_cast<std::size_t>(count);
  for (std::size_t k = 0; k < n; ++k) {
    const std::uint8_t* area = bytes.data() + k * static_cast<std::size_t>(g.block_size) + g.signature_area;
    for (std::size_t t = 0; t < static_cast<std::size_t>(format::kRuns); ++t) {
      std::uint8_t* to = runs.data() + (t * n + k) * format::kWordSize;
      to[0] = area[2 * t];
      to[1] = area[2 * t + 1];
    }
  }
}

bool copy_words(console::File& index, console::File& out, const IndexGeometry& g, std::int64_t blocks,
                std::int64_t capacity) {
  const std::int64_t slice = std::min(kSliceBlocks, std::max<std::int64_t>(blocks, 1));
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(slice * g.block_size));
  std::vector<std::uint8_t> runs(static_cast<std::size_t>(slice) * format::kRuns * format::kWordSize);
  for (std::int64_t first = 1; first <= blocks; first += slice) {
    const std::int64_t count = std::min(slice, blocks - first + 1);
    if (!read_slice(index, g, first, count, bytes)) return false;
    transpose(g, count, bytes, runs);
    const auto piece = static_cast<std::size_t>(count) * format::kWordSize;
    for (int t = 0; t < format::kRuns; ++t) {
      const auto words = std::span(runs).subspan(static_cast<std::size_t>(t) * piece, piece);
      if (out.seek(format::word_offset(t, capacity, first)) < 0 ||
          out.write(words) != static_cast<std::int64_t>(piece))
        return false;
    }
  }
  return true;
}

}  // namespace

bool SignatureCache::build(console::File& index) {
  file_.close();
  const std::optional<console::FileStamp> stamp = settled_stamp(index);
  const std::int64_t b = geometry_.block_size;
  if (!stamp || b <= 0 || stamp->size % b != 0 || stamp->size < b) return false;
  const std::int64_t blocks = stamp->size / b - 1;
  const std::int64_t capacity = format::capacity_for(blocks);
  if (capacity > INT32_MAX) return false;
  const std::string directory = setting_.directory + "/" + std::string(format::kDirectory);
  if (console::make_private_directories(directory) != 0) return false;
  // Before the new cache takes room: the caches of indexes that are gone
  // may be what filled the disk.
  prune_signature_caches(directory, signature_cache_name(*index_id_));
  // A name of this process's own; one left by a process of the same number
  // that was killed is taken over.
  const std::string made = path_ + "." + std::to_string(::getpid()) + std::string(format::kNewSuffix);
  console::File out = open_file(made, true);
  if (!out.is_open() && out.error() == EEXIST && console::remove_regular_file(made) == 0)
    out = open_file(made, true);
  if (!out.is_open()) return false;
  capacity_ = static_cast<std::int32_t>(capacity);
  const bool made_whole = out.truncate(format::file_size(capacity)) == 0 &&
                          copy_words(index, out, geometry_, blocks, capacity) && out.sync() == 0 &&
                          index.stamp() == stamp && write_header(out, static_cast<std::int32_t>(blocks), *stamp) &&
                          console::replace_file(made, path_) == 0;
  if (!made_whole) {
    out.close();
    (void)console::remove_regular_file(made);
    return false;
  }
  file_ = std::move(out);
  blocks_ = static_cast<std::int32_t>(blocks);
  stamp_ = *stamp;
  state_ = State::kClean;
  return true;
}

}  // namespace fylo::storage
