// What every kill, fault or damaged input must leave true of an open, indexed
// card file of our own: each record the file holds passes the screening of
// its index block (every signature bit of its text is set there, so no
// search that matches it can miss it), and in a VLR file the records found
// in file order, as re-indexing finds them, are the records the index
// places, each once. Header-only, for the tests and the fuzz targets alike.
#pragma once

#include <algorithm>
#include <map>
#include <string>

#include "console/file_system.h"
#include "index/index_builder.h"
#include "index/signature.h"
#include "storage/card_files.h"
#include "storage/record_text.h"
#include "storage/source_header_format.h"

namespace fylo::testing {

// The text of the record buffer up to its zero byte.
inline std::string buffer_text(storage::CardFiles& files) {
  const auto buffer = files.record_buffer();
  return std::string(buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(storage::text_length(buffer) - 1));
}

// Empty when the file in slot s keeps the invariants above; else what breaks them.
inline std::string check_card_file(storage::CardFiles& files, int s) {
  storage::FileSlot& slot = files.slot(s);
  if (!slot.indexed()) return "the file is not indexed";
  const int d = slot.strings_per_record;
  const std::int32_t count = files.record_count(s);
  std::map<std::string, int> placed;
  for (std::int32_t n = 1; n <= count && n > 0; ++n) {
    const storage::ReadResult read = files.read_record(s, n);
    if (read.status.kind() == storage::Failure::kNoRecord) continue;
    if (!read.ok()) return "record " + std::to_string(n) + ": " + std::string(read.status.message());
    const std::string text = buffer_text(files);
    ++placed[text];
    std::array<std::uint8_t, storage::index_format::kSignatureAreaSize> wanted{};
    index::compute_signature(d, slot.position_of(n) * d, files.record_buffer(), wanted);
    std::int32_t number = n;
    const storage::ReadResult block = files.read_index_block(s, number, 'R');
    if (!block.ok() || block.length < static_cast<std::size_t>(slot.block_size))
      return "record " + std::to_string(n) + ": its index block cannot be read";
    const auto have = slot.signature_bytes();
    for (std::size_t i = 0; i < wanted.size(); ++i)
      if ((wanted[i] & ~have[i]) != 0)
        return "record " + std::to_string(n) + " \"" + text.substr(0, 40) + "\" lacks signature bits in its block";
  }
  if (slot.file_type != storage::file_type::kVlr) return {};
  std::map<std::string, int> in_order;
  for (std::int64_t position = storage::header::kSize;; position = -1) {
    const storage::ReadResult read = files.read_vlr_sequential(s, position);
    if (!read.ok()) return "reading in file order: " + std::string(read.status.message());
    if (read.end_of_file) break;
    ++in_order[buffer_text(files)];
  }
  for (const auto& [text, times] : in_order) {
    const auto found = placed.find(text);
    const int indexed = found == placed.end() ? 0 : found->second;
    if (indexed != times)
      return "\"" + text.substr(0, 40) + "\" lies " + std::to_string(times) +
             " times in the file but the index places it " + std::to_string(indexed) + " times";
  }
  for (const auto& [text, times] : placed)
    if (!in_order.contains(text)) return "\"" + text.substr(0, 40) + "\" is placed by the index but not in the file";
  return {};
}

// Indexes the open file in slot s afresh into a new index file at path, as
// Files > Index does, at D = strings_per_record.
inline storage::Status reindex_card_file(storage::CardFiles& files, const console::FileSystem& fs, int s,
                                         const std::string& path, int strings_per_record) {
  storage::FileSlot& slot = files.slot(s);
  slot.index = fs.create_path(path);
  slot.index_status = 'N';
  slot.cached_block = -1;
  slot.memory_first = slot.memory_last = 0;
  slot.set_strings_per_record(strings_per_record);
  if (storage::Status written = files.write_header('M', s); !written.ok()) return written;
  if (storage::ReadResult h = files.read_header(s, 'I'); !h.ok()) return std::move(h.status);
  if (storage::Status indexed = index::index_records(files, s); !indexed.ok()) return indexed;
  return files.recount_records(s);
}

}  // namespace fylo::testing
