// Writing a found record to the output file.
#include "search/output_file.h"

#include <algorithm>
#include <array>

#include "index/signature.h"
#include "search/search_options.h"
#include "storage/field_order.h"

namespace fylo::search {

bool write_to_output_file(storage::CardFiles& files, const SearchOptions& options, int f) {
  const int out = output_file_of(files, options);
  if (out == 0) return false;
  const std::int32_t n = files.record_count(out);
  // The record is written from the shared buffer through the field
  // selection of f; the buffer shows the record as found again afterwards.
  const auto buffer = files.record_buffer();
  std::array<std::uint8_t, storage::kRecordBufferSize> found;
  std::copy(buffer.begin(), buffer.end(), found.begin());
  storage::apply_field_selection(files.slot(f), buffer);
  bool written = files.write_record(out, n + 1) >= 0;
  if (written) {
    written = index::write_signature(files, out, n + 1) >= 0;
    files.slot(out).record_count = n + 1;
  }
  std::copy(found.begin(), found.end(), buffer.begin());
  return written;
}

}  // namespace fylo::search
