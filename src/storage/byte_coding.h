// Little-endian numbers in byte buffers: every multi-byte number that a card
// file stores goes through these, never through a struct copied to disk.
#pragma once

#include <cstdint>
#include <span>

namespace fylo::storage {

inline void encode_fixed16(std::span<std::uint8_t> out, std::size_t at, std::int32_t value) {
  const auto v = static_cast<std::uint16_t>(value);
  out[at] = static_cast<std::uint8_t>(v);
  out[at + 1] = static_cast<std::uint8_t>(v >> 8);
}

inline void encode_fixed32(std::span<std::uint8_t> out, std::size_t at, std::int32_t value) {
  const auto v = static_cast<std::uint32_t>(value);
  out[at] = static_cast<std::uint8_t>(v);
  out[at + 1] = static_cast<std::uint8_t>(v >> 8);
  out[at + 2] = static_cast<std::uint8_t>(v >> 16);
  out[at + 3] = static_cast<std::uint8_t>(v >> 24);
}

inline void encode_fixed64(std::span<std::uint8_t> out, std::size_t at, std::uint64_t value) {
  for (int k = 0; k < 8; ++k) out[at + static_cast<std::size_t>(k)] = static_cast<std::uint8_t>(value >> (8 * k));
}

inline std::uint64_t decode_fixed64(std::span<const std::uint8_t> in, std::size_t at) {
  std::uint64_t value = 0;
  for (int k = 7; k >= 0; --k) value = value << 8 | in[at + static_cast<std::size_t>(k)];
  return value;
}

// Signed, as the formats store them (-1 marks an empty index position).
inline std::int16_t decode_fixed16(std::span<const std::uint8_t> in, std::size_t at) {
  return static_cast<std::int16_t>(in[at] | in[at + 1] << 8);
}

inline std::int32_t decode_fixed32(std::span<const std::uint8_t> in, std::size_t at) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(in[at]) |
                                   static_cast<std::uint32_t>(in[at + 1]) << 8 |
                                   static_cast<std::uint32_t>(in[at + 2]) << 16 |
                                   static_cast<std::uint32_t>(in[at + 3]) << 24);
}

}  // namespace fylo::storage
