// Moving a VLR record that grew: the move note in the index header while two
// copies of it lie in the source file, blanking the old copy, and settling a
// move that a kill interrupted (index_format.h).
#include <algorithm>
#include <limits>

#include "storage/byte_coding.h"
#include "storage/card_files.h"
#include "storage/source_header_format.h"
#include "storage/storage_messages.h"

namespace fylo::storage {
namespace {

// As long as the longest text any operation examines, so one write from here covers a whole old
// copy, and blank_copy caps its length by this size.
constexpr std::array<std::uint8_t, kMaxTextLength> kZeros{};

}  // namespace

// A note whose record is 0 means no move is pending, so the same method sets and clears it. The
// three numbers lie at bytes 0, 4 and 8, the places settle_record_move decodes them from.
Status CardFiles::write_move_note(int f, const MoveNote& note) {
  FileSlot& s = slot(f);
  std::array<std::uint8_t, index_format::kMoveNoteSize> bytes{};
  encode_fixed32(bytes, 0, note.record);
  encode_fixed32(bytes, 4, note.from);
  encode_fixed32(bytes, 8, note.to);
  const bool clearing = note.record == 0;
  before_index_write(f);
  // A note left set only makes the next open check the move again.
  if (!write_at(s, s.index, index_format::kMoveNoteOffset, bytes, message::kRecordNotSaved).ok())
    return Status(clearing ? Failure::kLeftover : Failure::kWrite,
                  clearing ? message::kOldCopyNotCleared : message::kRecordNotSaved, std::string(s.name()),
                  s.index.error());
  return {};
}

// Zeroes the text first and counts it second, so bytes that could not be blanked are not added to
// the unused count. Either failure is a leftover.
Status CardFiles::blank_copy(int f, std::int32_t offset, std::size_t length) {
  FileSlot& s = slot(f);
  length = std::min(length, kZeros.size());
  if (!write_at(s, s.source, offset, std::span(kZeros).first(length), message::kOldCopyNotCleared).ok())
    return Status(Failure::kLeftover, message::kOldCopyNotCleared, std::string(s.name()), s.source.error());
  // Added in 64 bits and held at the 32-bit maximum: 2147483000 unused bytes and 1000 more give
  // 2147483647, not a negative count.
  s.unused_bytes = static_cast<std::int32_t>(
      std::min<std::int64_t>(static_cast<std::int64_t>(s.unused_bytes) + static_cast<std::int64_t>(length),
                             std::numeric_limits<std::int32_t>::max()));
  std::array<std::uint8_t, 4> count{};
  encode_fixed32(count, 0, s.unused_bytes);
  if (!write_at(s, s.source, header::kUnusedBytesOffset, count, message::kUnusedCountNotStored).ok())
    return Status(Failure::kLeftover, message::kUnusedCountNotStored, std::string(s.name()), s.source.error());
  return {};
}

// Lets the index decide which copy is live, blanks the other, and clears the note last. A failure
// on the way returns with the note still set, so the next open can try again.
Status CardFiles::settle_record_move(int f) {
  FileSlot& s = slot(f);
  if (!s.indexed() || s.file_type != file_type::kVlr ||
      s.block_size < static_cast<int>(index_format::kMoveNoteOffset + index_format::kMoveNoteSize))
    return {};
  std::array<std::uint8_t, index_format::kMoveNoteSize> bytes{};
  const ReadResult got = read_at(s, s.index, index_format::kMoveNoteOffset, bytes, message::kIndexBlockUnreadable);
  if (!got.ok()) return got.status;
  const MoveNote note{decode_fixed32(bytes, 0), decode_fixed32(bytes, 4), decode_fixed32(bytes, 8)};
  // A short read or a record number below 1 means there is nothing to settle.
  if (got.length < bytes.size() || note.record <= 0) return {};
  const ReadResult block = read_block(f, note.record, 'R', message::kIndexBlockUnreadable, message::kIndexBlockNotStored);
  if (!block.ok()) return block.status;
  if (block.length == static_cast<std::size_t>(s.block_size)) {
    // The copy the index places is the record; the other one goes.
    const std::int32_t placed = s.place_offset(s.position_of(note.record));
    // With from 1000 and to 9000, an index that places the record at 9000 makes 1000 stale, and
    // one that still places it at 1000 makes 9000 stale. Any other place gives -1, and neither
    // copy is touched.
    const std::int32_t stale = placed == note.to ? note.from : placed == note.from ? note.to : -1;
    if (stale >= s.data_start) {
      std::array<std::uint8_t, kMaxTextLength> text{};
      const ReadResult copy = read_at(s, s.source, stale, text, message::kRecordUnreadable);
      if (!copy.ok()) return copy.status;
      const auto run = std::find(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(copy.length), kTextEnd);
      // The length stops before the first zero byte, so a copy already blanked measures 0 and is
      // not counted as unused twice.
      if (const auto length = static_cast<std::size_t>(run - text.begin()); length > 0)
        if (Status blanked = blank_copy(f, stale, length); !blanked.ok()) return blanked;
    }
  }
  if (Status cleared = write_move_note(f, {}); !cleared.ok()) return cleared;
  const bool synced = s.source.sync() == 0 && s.index.sync() == 0;
  return synced ? Status{} : file_failure(s, s.index, Failure::kSync, message::kIndexBlockNotStored);
}

}  // namespace fylo::storage
