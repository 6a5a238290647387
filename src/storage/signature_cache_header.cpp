// Encoding and checking the signature cache header.
#include "storage/signature_cache_header.h"

#include <algorithm>
#include <string_view>

#include "storage/byte_coding.h"

namespace fylo::storage {

namespace format = signature_cache_format;

namespace {

constexpr std::uint64_t kFnvBasis = 14695981039346656037ull;

// The hash argument lets a second stretch of bytes continue from the result of a first, as if both
// lay end to end. The product wraps modulo 2^64, as FNV-1a requires.
std::uint64_t fnv1a(std::span<const std::uint8_t> bytes, std::uint64_t hash = kFnvBasis) {
  for (const std::uint8_t b : bytes) hash = (hash ^ b) * 1099511628211ull;
  return hash;
}

// The check covers the numbers and the path, everything that says what the
// cache holds and whose it is.
std::uint64_t header_check(std::span<const std::uint8_t> bytes, std::size_t path_length) {
  // The inner call hashes bytes 0-71 and its result seeds the hash of the path. Bytes 72-79, the
  // check itself, are left out, so writer and reader get the same value. path_length must already
  // be within kMaxPathLength, or subspan would reach past the header.
  return fnv1a(bytes.subspan(format::kPathOffset, path_length), fnv1a(bytes.first(format::kCheckedBytes)));
}

}  // namespace

std::size_t encode_signature_cache_header(const SignatureCacheHeader& header, SignatureCacheHeaderBytes& bytes) {
  // Clears what a longer path may have left from an earlier use of the array.
  bytes.fill(0);
  const std::span<std::uint8_t> b(bytes);
  // Keeps the copy of the path inside the header: at most 4096 - 80 = 4016 bytes.
  const std::size_t length = std::min(header.index_path.size(), format::kMaxPathLength);
  std::copy(format::kMagic.begin(), format::kMagic.end(), bytes.begin());
  encode_fixed32(b, format::kVersionOffset, static_cast<std::int32_t>(format::kVersion));
  encode_fixed32(b, format::kBlockSizeOffset, header.geometry.block_size);
  encode_fixed32(b, format::kStringsOffset, header.geometry.strings_per_record);
  encode_fixed32(b, format::kBlocksOffset, header.blocks);
  encode_fixed32(b, format::kCapacityOffset, header.capacity);
  encode_fixed32(b, format::kPathLengthOffset, static_cast<std::int32_t>(length));
  encode_fixed64(b, format::kDeviceOffset, header.stamp.id.device);
  encode_fixed64(b, format::kInodeOffset, header.stamp.id.inode);
  encode_fixed64(b, format::kSizeOffset, static_cast<std::uint64_t>(header.stamp.size));
  encode_fixed64(b, format::kModifiedOffset, static_cast<std::uint64_t>(header.stamp.modified_ns));
  encode_fixed64(b, format::kChangedOffset, static_cast<std::uint64_t>(header.stamp.changed_ns));
  std::copy_n(header.index_path.begin(), length, bytes.begin() + format::kPathOffset);
  // Comes last, since it covers the fields and the path stored above.
  encode_fixed64(b, format::kCheckOffset, header_check(b, length));
  return format::kPathOffset + length;
}

bool has_signature_cache_magic(std::span<const std::uint8_t> bytes) {
  return bytes.size() >= format::kMagic.size() &&
         std::string_view(reinterpret_cast<const char*>(bytes.data()), format::kMagic.size()) == format::kMagic;
}

std::optional<SignatureCacheHeader> decode_signature_cache_header(std::span<const std::uint8_t> b) {
  // The size is tested first, so that every fixed offset read below lies within b.
  if (b.size() < format::kHeaderSize || !has_signature_cache_magic(b) ||
      static_cast<std::uint32_t>(decode_fixed32(b, format::kVersionOffset)) != format::kVersion)
    return std::nullopt;
  // Read as unsigned, a negative length such as -1 becomes 4294967295 and fails the upper bound.
  // Both bounds are tested before header_check uses the length.
  const auto length = static_cast<std::uint32_t>(decode_fixed32(b, format::kPathLengthOffset));
  if (length == 0 || length > format::kMaxPathLength || decode_fixed64(b, format::kCheckOffset) != header_check(b, length))
    return std::nullopt;
  const auto wide = [&](std::size_t at) { return static_cast<std::int64_t>(decode_fixed64(b, at)); };
  // The header does not store signature_area, which stays 0 here, so a decoded geometry does not
  // equal a full one of the index.
  SignatureCacheHeader header;
  header.geometry.block_size = decode_fixed32(b, format::kBlockSizeOffset);
  header.geometry.strings_per_record = decode_fixed32(b, format::kStringsOffset);
  header.blocks = decode_fixed32(b, format::kBlocksOffset);
  header.capacity = decode_fixed32(b, format::kCapacityOffset);
  // An all-zero stamp is accepted too, so the path of a cache being changed can still be read.
  header.stamp = {{decode_fixed64(b, format::kDeviceOffset), decode_fixed64(b, format::kInodeOffset)},
                  wide(format::kSizeOffset),
                  wide(format::kModifiedOffset),
                  wide(format::kChangedOffset)};
  const auto path = b.subspan(format::kPathOffset, length);
  header.index_path.assign(path.begin(), path.end());
  return header;
}

}  // namespace fylo::storage
