// Reading and writing the headers of an open file, with their messages.
#include <algorithm>

#include "console/messages.h"
#include "console/prompts.h"
#include "storage/card_files.h"
#include "storage/header_codec.h"
#include "storage/storage_messages.h"

namespace fylo::storage {
namespace {

// The header write failures are shown on the prompt row.
void report_on_prompt_row(console::Console& con, std::string_view message) {
  console::clear_to_end_of_line(con, console::kPromptRow, 0);
  con.set_cursor(console::kPromptRow, 0);
  con.print(message);
  console::wait_for_enter(con);
  console::clear_message_area(con);
}

}  // namespace

int CardFiles::read_header(int f, char which) {
  if (!valid_slot(f)) return -1;
  FileSlot& s = slot(f);
  std::fill_n(record_.begin(), header::kReadScratch, std::uint8_t{0});
  const auto area = std::span(record_).first(header::kSize);

  if (which == 'S') {
    const std::int64_t got = s.source.seek(0) < 0 ? -1 : s.source.read(area);
    if (got < 0) {
      console::show_message(con_, message::kSourceHeaderUnreadable);
      console::wait_for_enter(con_);
      console::clear_message_area(con_);
      return -1;
    }
    const SourceHeader h = parse_source_header(area.first(static_cast<std::size_t>(got)));
    s.file_type = h.file_type;
    s.number_of_fields = h.number_of_fields;
    s.left_margin = h.left_margin;
    s.right_margin = h.right_margin;
    s.record_size = h.record_size;
    s.unused_bytes = h.unused_bytes;
    if (h.has_field_names)
      for (std::size_t e = 0; e < header::kFieldNameEntries; ++e) s.fields.names[e] = h.field_names[e];
    return static_cast<int>(got);
  }

  if (which != 'I') return -1;
  const std::int64_t got = s.index.seek(0) < 0 ? -1 : s.index.read(area);
  const IndexHeader h = parse_index_header(area.first(static_cast<std::size_t>(std::max<std::int64_t>(got, 0))));
  if (!h.valid) {
    s.index_status = 'N';
    console::clear_message_area(con_);
    con_.set_cursor(console::kMessageRow, 0);
    con_.print(message::kIndexHeaderIncorrect);
    con_.set_cursor(console::kPromptRow, 0);
    console::wait_for_enter(con_);
    console::clear_message_area(con_);
    return -1;
  }
  s.index_status = 'S';
  s.set_strings_per_record(h.strings_per_record);
  if (s.is_foreign()) {
    s.delimiter = h.delimiter;
    s.reserved = h.reserved;
    s.file_type = h.file_type;
  }
  s.set_block_geometry(h.file_type);
  s.cached_block = -1;
  return static_cast<int>(got);
}

int CardFiles::write_header(char mode, int f, std::span<std::uint8_t> buffer) {
  if (!valid_slot(f) || buffer.size() < header::kWriteScratch) return -1;
  if (mode != 'S' && mode != 'M' && mode != 'B') return -1;
  FileSlot& s = slot(f);
  encode_common_header(s, buffer);
  s.set_block_geometry(s.file_type);
  std::int64_t last = 0;
  if (mode == 'S' || mode == 'B') {
    encode_source_identity(s, buffer);
    last = write_at(s.source, 0, buffer.first(header::kSize));
    if (last < static_cast<std::int64_t>(header::kSize)) {
      report_on_prompt_row(con_, message::kSourceHeaderNotStored);
      return -1;
    }
  }
  if (mode == 'M' || mode == 'B') {
    encode_index_identity(buffer);
    const auto block = buffer.first(static_cast<std::size_t>(s.block_size));
    last = write_at(s.index, 0, block);
    s.cached_block = -1;
    if (last < s.block_size) {
      report_on_prompt_row(con_, message::kIndexHeaderNotStored);
      return -1;
    }
  }
  return static_cast<int>(last);
}

}  // namespace fylo::storage
