// Hashing record texts into signature columns.
#include "index/signature.h"

#include <algorithm>

#include "storage/card_files.h"
#include "storage/record_text.h"

namespace fylo::index {
namespace {

constexpr std::array<std::uint8_t, 256> make_fold_table() {
  std::array<std::uint8_t, 256> table{};
  for (int c = 0; c < 256; ++c) table[static_cast<std::size_t>(c)] = fold_character(static_cast<std::uint8_t>(c));
  return table;
}
constexpr std::array<std::uint8_t, 256> kFold = make_fold_table();

// Where column c's bit lies in the bytes of a word: the high byte for
// columns 0-7, the low byte for 8-15.
struct ColumnBit {
  std::size_t byte;  // 0 low, 1 high
  std::uint8_t bit;
};
constexpr ColumnBit column_bit(int column) {
  const int b = (column + 8) % 16;
  return {b >= 8 ? std::size_t{1} : std::size_t{0}, static_cast<std::uint8_t>(1u << (b & 7))};
}

}  // namespace

void compute_signature(int strings_per_record, int first_column, std::span<const std::uint8_t> text,
                       SignatureArea area) {
  const int parts = std::max(strings_per_record, 1);
  int column = first_column;
  ColumnBit target = column_bit(column);
  int part = 1;
  const std::size_t part_length = storage::text_length(text) / static_cast<std::size_t>(parts);
  const std::size_t limit = std::min(text.size(), storage::kMaxTextLength);
  std::size_t counter = 0;
  unsigned a = 0;
  unsigned b = 0;
  for (std::size_t i = 0; i < limit; ++i) {
    const std::uint8_t raw = text[i];
    ++counter;
    if (raw == storage::kTextEnd) break;
    const unsigned c = kFold[raw];
    if (c == 0) {
      // Parts change only between words, once the part has had its share.
      if (counter > part_length) {
        counter = 0;
        if (part < parts) {
          ++part;
          target = column_bit(++column);
        }
      }
    } else if (a != 0 && b != 0) {
      const unsigned word = (a * 100 + b * 10 + c) % kTrigramModulus;
      area[2 * word + target.byte] |= target.bit;
    }
    a = b;
    b = c;
  }
}

void clear_signature_columns(int strings_per_record, int first_column, SignatureArea area) {
  std::uint16_t owned = 0;
  for (int j = 0; j < strings_per_record; ++j) owned |= column_mask(first_column + j);
  const auto keep_low = static_cast<std::uint8_t>(~owned & 0xFF);
  const auto keep_high = static_cast<std::uint8_t>(~owned >> 8);
  for (std::size_t w = 0; w < storage::index_format::kSignatureWords; ++w) {
    area[2 * w] &= keep_low;
    area[2 * w + 1] &= keep_high;
  }
}

int write_signature(storage::CardFiles& files, int f, std::int32_t n) {
  if (!storage::CardFiles::valid_slot(f)) return -1;
  storage::FileSlot& s = files.slot(f);
  if (!s.indexed()) return 0;
  if (n < 0) return -1;
  const int first_column = (n % s.records_per_block) * s.strings_per_record;
  if (files.read_index_block(f, n, 'A') < s.block_size) return -1;
  const SignatureArea area = s.signature_bytes();
  clear_signature_columns(s.strings_per_record, first_column, area);
  compute_signature(s.strings_per_record, first_column, files.record_buffer(), area);
  return files.write_index_block(f, n);
}

}  // namespace fylo::index
