// Writing a found record to the output file.
#include "search/output_file.h"

#include <algorithm>
#include <array>

#include "files/card_file.h"
#include "search/search_options.h"
#include "storage/field_order.h"

namespace fylo::search {

std::optional<files::StoreResult> write_to_output_file(storage::CardFiles& files, const SearchOptions& options,
                                                       int f) {
  const int out = output_file_of(files, options);
  if (out == 0) return std::nullopt;
  const std::int32_t n = files.record_count(out);
  // The record is written from the shared buffer through the field
  // selection of f; the buffer shows the record as found again afterwards.
  const auto buffer = files.record_buffer();
  std::array<std::uint8_t, storage::kRecordBufferSize> found;
  std::copy(buffer.begin(), buffer.end(), found.begin());
  storage::apply_field_selection(files.slot(f), buffer);
  files::StoreResult stored = files::store_record(files, out, n + 1);
  std::copy(found.begin(), found.end(), buffer.begin());
  return stored;
}

bool can_take_records(const storage::FileSlot& s) {
  return !(s.file_type == storage::file_type::kVlr && !s.indexed());
}

}  // namespace fylo::search
