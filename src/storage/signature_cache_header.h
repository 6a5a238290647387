// The header of a signature cache file (signature_cache_format.h) as values:
// written by the cache, read back to tell whether it is exact, and read by
// the pruning of the cache directory to tell whether its index is gone.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "console/file_system.h"
#include "storage/signature_cache_format.h"

namespace fylo::storage {

// How the index lays out its blocks.
struct IndexGeometry {
  int block_size = 0;
  std::size_t signature_area = 0;  // where the signature area starts in a block
  int strings_per_record = 1;
  bool operator==(const IndexGeometry&) const = default;
};

struct SignatureCacheHeader {
  IndexGeometry geometry;
  std::int32_t blocks = 0;
  std::int32_t capacity = 0;
  console::FileStamp stamp;  // all zero: being changed, matches no index
  std::string index_path;
};

using SignatureCacheHeaderBytes = std::array<std::uint8_t, signature_cache_format::kHeaderSize>;

// The header's bytes, all of the header; returns how many of them from the
// first carry anything (the rest are zero). The path must fit.
std::size_t encode_signature_cache_header(const SignatureCacheHeader& header, SignatureCacheHeaderBytes& bytes);
// The header the bytes hold; none when they are not one of this format's
// version or do not add up with their check.
std::optional<SignatureCacheHeader> decode_signature_cache_header(std::span<const std::uint8_t> bytes);
// Whether the bytes begin as every cache file of any version does.
bool has_signature_cache_magic(std::span<const std::uint8_t> bytes);

}  // namespace fylo::storage
