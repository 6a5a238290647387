// Reference formatting over arbitrary styles and records: a reference stays
// within its 511 characters, and the record it is placed into within the
// 4798 a record keeps, with no zero byte inside.
//
// Input: byte 0 the field the reference goes into, then the style record
// and the reference record, cut by kPartMark.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "refman/reference_format.h"
#include "storage/record_text.h"

using namespace fylo;
using fuzzing::check;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const int last_field = refman::kReferenceFields + 1 + data[0] % 20;
  const auto [style_text, record_text] = fuzzing::split_parts<2>(data + 1, size - 1);
  const std::vector<std::uint8_t> style_bytes = fuzzing::record_buffer_of(style_text);
  const std::vector<std::uint8_t> record = fuzzing::record_buffer_of(record_text);
  const refman::ReferenceStyle style = refman::style_from_record(style_bytes);
  const std::string reference = refman::build_reference(record, style);
  check(reference.size() < refman::kReferenceSize, "a reference longer than 511 characters");
  const std::string placed = refman::place_reference(record, reference, last_field);
  check(placed.size() <= refman::kMaxRecordCharacters, "a record longer than it keeps");
  check(placed.find('\0') == std::string::npos, "a zero byte inside the record");
  return 0;
}
