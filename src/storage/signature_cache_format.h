// The signature cache file: a copy of the signature words of an index file
// grouped by trigram, so that a search reads only the words its keys need
// (8 runs of 2 bytes a block for a word of ten letters) where the index would
// have it read every block whole. It is Fylo's own file, kept in the user's
// cache directory (never beside the card file, whose files it never changes),
// named after the index file's identity: "DEVICE-INODE.sig" in decimal.
//
// Bytes 0-4095, the header, little-endian:
//   0-7    "FyloSigC"
//   8-11   format version, 2
//   12-15  the index's block size B
//   16-19  its signature strings per record D
//   20-23  blocks N: the runs hold data blocks 1 to N
//   24-27  capacity C: blocks each run has room for (N <= C, a multiple of
//          kCapacityStep, so that every run starts on a page)
//   28-31  length L of the index file's path (1 to kMaxPathLength)
//   32-71  the stamp of the index file the words were taken from: device,
//          inode, size in bytes, last data change and last inode change
//          (nanoseconds since the epoch), 8 bytes each
//   72-79  check: FNV-1a of bytes 0-71 and then of the path
//   80-    the index file's absolute path as it was opened, L bytes: a cache
//          whose path no longer names the file of its name's device and inode
//          belongs to an index that is gone, and is removed
//   the rest zero
// A header whose stamp is all zero matches no index: it marks a cache being
// changed (or made), which a process killed meanwhile leaves stale.
//
// Run t, for each trigram code t = 0 to 250, at kHeaderSize + t * C * 2:
// word t of data blocks 1 to C, two bytes each as the block holds them
// (bytes 2t and 2t + 1 of its signature area). Words past block N are never
// read: a block added to the index has all its words written.
// The file is exactly kHeaderSize + 251 * C * 2 bytes long.
//
// A cache is made under "NAME.PID.new" (PID the maker's process) and renamed
// to NAME once whole; one left by a process that died is removed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace fylo::storage::signature_cache_format {

inline constexpr std::string_view kMagic = "FyloSigC";
inline constexpr std::uint32_t kVersion = 2;
inline constexpr std::size_t kHeaderSize = 4096;
inline constexpr std::size_t kVersionOffset = 8;
inline constexpr std::size_t kBlockSizeOffset = 12;
inline constexpr std::size_t kStringsOffset = 16;
inline constexpr std::size_t kBlocksOffset = 20;
inline constexpr std::size_t kCapacityOffset = 24;
inline constexpr std::size_t kPathLengthOffset = 28;
inline constexpr std::size_t kDeviceOffset = 32;
inline constexpr std::size_t kInodeOffset = 40;
inline constexpr std::size_t kSizeOffset = 48;
inline constexpr std::size_t kModifiedOffset = 56;
inline constexpr std::size_t kChangedOffset = 64;
inline constexpr std::size_t kCheckOffset = 72;
inline constexpr std::size_t kCheckedBytes = 72;
inline constexpr std::size_t kPathOffset = 80;
inline constexpr std::size_t kMaxPathLength = kHeaderSize - kPathOffset;

inline constexpr int kRuns = 251;  // one per trigram code
inline constexpr std::size_t kWordSize = 2;
inline constexpr std::int64_t kCapacityStep = 2048;  // blocks: 4096 bytes of a run

inline constexpr std::string_view kDirectory = "fylo";
inline constexpr std::string_view kSuffix = ".sig";
inline constexpr std::string_view kNewSuffix = ".new";

// Where word t of block b (1 to C) lies.
inline constexpr std::int64_t word_offset(int t, std::int64_t capacity, std::int64_t block) {
  return static_cast<std::int64_t>(kHeaderSize) +
         (static_cast<std::int64_t>(t) * capacity + (block - 1)) * static_cast<std::int64_t>(kWordSize);
}
inline constexpr std::int64_t file_size(std::int64_t capacity) { return word_offset(kRuns, capacity, 1); }

// Room for the index to grow by an eighth (at least 64 blocks) before the
// cache has to be made again.
inline constexpr std::int64_t capacity_for(std::int64_t blocks) {
  const std::int64_t room = blocks + (blocks / 8 > 64 ? blocks / 8 : 64);
  return (room + kCapacityStep - 1) / kCapacityStep * kCapacityStep;
}

}  // namespace fylo::storage::signature_cache_format
