// Hashing record texts into signature columns.
#include "index/signature.h"

#include <algorithm>
#include <cstring>

#include "storage/card_files.h"
#include "storage/record_text.h"
#include "storage/storage_messages.h"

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

namespace {

// The hash state carried from one part of a text into the next.
struct TrigramState {
  unsigned a = 0;    // the two characters before this one, 0 for a separator
  unsigned b = 0;
  unsigned run = 0;  // characters in a row up to this one: a trigram from 3 on
};

// Sets the bit in the words of every trigram of bytes [from, to).
void hash_bytes(const std::uint8_t* __restrict from, const std::uint8_t* to, TrigramState& s,
                std::uint8_t* __restrict column_bytes, std::uint8_t bit) {
  unsigned a = s.a, b = s.b, run = s.run;
  for (; from != to; ++from) {
    const unsigned c = kFold[*from];
    run = c != 0 ? run + 1 : 0;
    if (run >= 3) column_bytes[2 * ((a * 100 + b * 10 + c) % kTrigramModulus)] |= bit;
    a = b;
    b = c;
  }
  s = {a, b, run};
}

}  // namespace

void compute_signature(int strings_per_record, int first_column, std::span<const std::uint8_t> text,
                       SignatureArea area) {
  const int parts = std::max(strings_per_record, 1);
  const std::size_t part_length = storage::text_length(text) / static_cast<std::size_t>(parts);
  const std::size_t limit = std::min(text.size(), storage::kMaxTextLength);
  const void* zero = std::memchr(text.data(), storage::kTextEnd, limit);
  const std::size_t n = zero ? static_cast<std::size_t>(static_cast<const std::uint8_t*>(zero) - text.data()) : limit;
  const std::uint8_t* bytes = text.data();
  TrigramState state;
  int column = first_column;
  std::size_t start = 0;
  for (int part = 1;; ++part) {
    // A part ends at the first separator after more than part_length of its
    // bytes, so that no word is split between two columns; the last part
    // takes what remains.
    std::size_t end = n;
    if (part < parts) {
      std::size_t j = start + part_length;
      while (j < n && kFold[bytes[j]] != 0) ++j;
      end = j < n ? j + 1 : n;
    }
    const ColumnBit target = column_bit(column);
    hash_bytes(bytes + start, bytes + end, state, area.data() + target.byte, target.bit);
    if (end >= n) break;
    start = end;
    ++column;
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

namespace {

// Reads record n's block, lets change alter its signature area (given the
// record's first column) and writes the block back.
template <class Change>
storage::Status change_signature(storage::CardFiles& files, int f, std::int32_t n, const Change& change) {
  using storage::Failure;
  using storage::Status;
  namespace message = storage::message;
  if (!storage::CardFiles::valid_slot(f)) return Status(Failure::kNoIndex, message::kIndexBlockNotStored);
  storage::FileSlot& s = files.slot(f);
  if (!s.indexed()) return {};
  if (n < 0) return Status(Failure::kNoRecord, message::kIndexBlockNotStored, std::string(s.name()));
  const int first_column = s.position_of(n) * s.strings_per_record;
  const storage::ReadResult block = files.read_index_block(f, n, 'A');
  if (!block.ok()) return block.status;
  if (block.length < static_cast<std::size_t>(s.block_size))
    return Status(Failure::kDamaged, message::kIndexBlockUnreadable, std::string(s.name()));
  change(s.signature_bytes(), first_column);
  return files.write_index_block(f, n);
}

}  // namespace

storage::Status write_signature(storage::CardFiles& files, int f, std::int32_t n) {
  const int d = files.slot(f).strings_per_record;
  return change_signature(files, f, n, [&](SignatureArea area, int first_column) {
    clear_signature_columns(d, first_column, area);
    compute_signature(d, first_column, files.record_buffer(), area);
  });
}

storage::Status add_signature(storage::CardFiles& files, int f, std::int32_t n, SignatureBefore& before) {
  storage::FileSlot& s = files.slot(f);
  before.index_size = s.indexed() ? s.index.size() : -1;
  const int d = s.strings_per_record;
  storage::Status added = change_signature(files, f, n, [&](SignatureArea area, int first_column) {
    std::copy(area.begin(), area.end(), before.area.begin());
    compute_signature(d, first_column, files.record_buffer(), area);
  });
  // Blocks appended for bits that could not be stored go again; the failure
  // told is the one that stopped the save.
  if (!added.ok() && before.index_size >= 0) (void)files.cut_index_back(f, before.index_size);
  return added;
}

storage::Status restore_signature(storage::CardFiles& files, int f, std::int32_t n, const SignatureBefore& before) {
  storage::FileSlot& s = files.slot(f);
  if (!s.indexed()) return {};
  const std::int64_t size = s.index.size();
  if (size < 0) return storage::file_failure(s, s.index, storage::Failure::kRead, storage::message::kIndexBlockNotStored);
  if (before.index_size >= 0 && size > before.index_size) return files.cut_index_back(f, before.index_size);
  return change_signature(files, f, n, [&](SignatureArea to, int) {
    std::copy(before.area.begin(), before.area.end(), to.begin());
  });
}

}  // namespace fylo::index
