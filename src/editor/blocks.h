// Blocks of text: the block origin, and the block menu that cuts, copies,
// deletes, or inserts the block store at the cursor. The block covers the
// text from the earlier of the origin and the cursor up to, not including,
// the later one.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "editor/block_store.h"
#include "editor/line_buffer.h"
#include "editor/record_form.h"
#include "editor/record_editor.h"

namespace fylo::editor {

struct BlockRange {
  CursorPosition start;
  CursorPosition end;
};

// What Insert Block puts at the cursor: the block store's text without the
// field separators a file with fields cannot take as text, cut to the room
// the record leaves within the longest text.
struct BlockInsertion {
  std::array<std::uint8_t, kBlockStoreSize> bytes{};
  std::size_t length = 0;   // the characters inserted
  std::size_t usable = 0;   // the block's characters this file's records may hold
  std::size_t offered = 0;  // the block's characters
  std::span<const std::uint8_t> text() const { return std::span(bytes).first(length); }
  bool cut() const { return length < usable; }
  bool separators_left_out() const { return usable < offered; }
};

BlockInsertion fit_block(const RecordForm& form, const LineBuffer& lines, const BlockStore& store);

// The origin and the cursor in text order.
BlockRange block_range(CursorPosition origin, CursorPosition cursor);

// Copies the plain text of the block's lines, with their line ends but
// without field names, into the store (at most kMaxEditedLength characters,
// NUL-terminated); returns the number copied.
std::size_t copy_block(const LineBuffer& lines, BlockRange range, BlockStore& store);
// Zeroes the block's columns; field-start marks stay, so each field keeps
// its place when the lines are laid out again.
void clear_block(LineBuffer& lines, BlockRange range);

// Alt-F4: the block origin becomes the cursor, shown on row 23.
void set_block_origin(RecordEditor& editor);
// Ctrl-F4: asks for 1 Cut, 2 Copy, 3 Delete or 4 Insert and carries it out.
void block_menu(RecordEditor& editor);

}  // namespace fylo::editor
