// The rules of the field definition records.
#include "storage/field_definitions.h"

#include <algorithm>
#include <cstring>

#include "console/case_fold.h"
#include "storage/card_files.h"
#include "storage/record_text.h"

namespace fylo::storage {
namespace {

// Copies the characters of p before its first byte below 32, at most max.
template <std::size_t N>
std::size_t copy_text(const std::uint8_t* p, std::size_t max, std::array<char, N>& out) {
  std::size_t n = 0;
  while (n < max && p[n] >= 32) ++n;
  if (n == 0) return 0;
  out.fill(0);
  std::copy_n(p, n, out.begin());
  return n;
}

std::uint8_t kind_of(const std::uint8_t* p) {
  const int a = console::ascii_upper(p[0]);
  const int b = a == 0 ? 0 : console::ascii_upper(p[1]);
  if (b == 'S') {
    if (a == 'N') return field_kind::kNumber;
    if (a == 'D') return field_kind::kDate;
    if (a == 'T') return field_kind::kTime;
    if (a == 'M') return field_kind::kMask;
  }
  return field_kind::kPlain;
}

// An optional sign and decimal digits, as far as they go within the token.
int parse_number(const std::uint8_t*& p) {
  bool negative = false;
  if (*p == '-' || *p == '+') negative = *p++ == '-';
  int value = 0;
  while (*p >= '0' && *p <= '9') {
    value = std::min(value * 10 + (*p++ - '0'), 100000);  // far past every limit below
  }
  return negative ? -value : value;
}

}  // namespace

void apply_field_definition(FieldTables& tables, int field, const FieldPointers& definition) {
  if (field < 1 || field >= kFieldTableEntries) return;
  copy_text(definition[1], kFieldNameLength, tables.names[field]);

  std::uint8_t kind = kind_of(definition[2]);

  const std::uint8_t* p = definition[3];
  int width = 0;
  int decimals = 0;
  bool has_decimals = false;
  if (*p > 32) {
    width = parse_number(p);
    if (*p == '.') {
      has_decimals = true;
      ++p;
      if (*p > 32) decimals = parse_number(p);
    }
  }
  if (width < 0 || width > kMaxFieldWidth) width = 0;
  if (kind == field_kind::kNumber && (width == 0 || width > kNumberWidth)) width = kNumberWidth;
  if (kind == field_kind::kDate && width != kDateWidth && width != kLongDateWidth) width = kDateWidth;
  if (kind == field_kind::kTime) width = kTimeWidth;
  tables.widths[field] = static_cast<std::uint8_t>(width);
  if (has_decimals) {
    if (decimals < 0 || decimals > width - 1) decimals = 0;
    tables.decimals[field] = static_cast<std::uint8_t>(decimals);
  }

  if (kind == field_kind::kMask) {
    tables.masks[field].fill(0);
    if (copy_text(definition[4], kFieldMaskLength, tables.masks[field]) == 0) kind = field_kind::kPlain;
  }
  tables.kinds[field] = kind;
}

int load_field_definitions(CardFiles& files, int t, int d) {
  FileSlot& target = files.slot(t);
  FileSlot& definitions = files.slot(d);
  // A VLR definition file has no index (no DEF file has one), so its records
  // can only be taken in file order.
  const bool in_file_order = definitions.file_type == file_type::kVlr && !definitions.indexed();
  const int n = in_file_order ? kMaxDefinitionRecords
                              : std::min<std::int32_t>(kMaxDefinitionRecords, files.record_count(d));
  int r = 1;
  for (; r <= n; ++r) {
    const ReadResult read = in_file_order ? files.read_vlr_sequential(d, r == 1 ? definitions.data_start : -1)
                                          : files.read_record(d, r);
    // A definition that cannot be read ends the definitions, as an empty one does.
    if (!read.ok() || files.record_buffer()[0] == kTextEnd) break;
    apply_field_definition(target.fields, r, split_fields(files.record_buffer()));
    if (in_file_order && read.end_of_file) {
      ++r;
      break;
    }
  }
  const int read = r - 1;
  if (read > target.number_of_fields) target.number_of_fields = read;
  return read;
}

}  // namespace fylo::storage
