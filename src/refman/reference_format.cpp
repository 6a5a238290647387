// Assembling a reference and putting it into its record.
#include "refman/reference_format.h"

#include "refman/bounded_text.h"
#include "refman/record_fields.h"
#include "refman/reference_parts.h"
#include "storage/record_text.h"

namespace fylo::refman {
namespace {

constexpr char kPlaceholder = '@';
// Not NUL-terminated, so it must be appended with its size.
constexpr char kSeparatorPair[] = {static_cast<char>(storage::kFieldSeparator),
                                   static_cast<char>(storage::kHardLineEnd)};

// Capitals only: "@a" finds no part. The pointer leads into parts and is good only while parts
// lives.
const std::string* part_of(char letter, const ReferenceParts& parts) {
  switch (letter) {
    case 'A': return &parts.authors;
    case 'T': return &parts.title;
    case 'J': return &parts.journal;
    case 'Y': return &parts.year;
    case 'V': return &parts.volume;
    case 'P': return &parts.pages;
    default: return nullptr;
  }
}

char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// The characters before position at are checked first, so a letter lying beyond the end of a
// shorter name does not count.
bool name_has(const storage::FileSlot& slot, int field, std::size_t at, char letter) {
  const auto& name = slot.fields.names[static_cast<std::size_t>(field)];
  for (std::size_t i = 0; i < at; ++i)
    if (name[i] == '\0') return false;
  return upper(name[at]) == letter;
}

}  // namespace

// Text and parts share one limit of kReferenceSize - 1 characters, and the walk stops once it is
// reached. With volume 12 and pages 3-9, "@V:@P" gives "12:3-9".
std::string assemble_reference(std::string_view templ, const ReferenceParts& parts) {
  BoundedText out(kReferenceSize - 1);
  for (std::size_t i = 0; i < templ.size() && !out.full(); ++i) {
    if (templ[i] != kPlaceholder) {
      out.put(templ[i]);
      continue;
    }
    // An at sign at the end, or before a control character, ends the template.
    if (i + 1 >= templ.size() || static_cast<unsigned char>(templ[i + 1]) < 32) break;
    // The character after the at sign is used up even when it names no part, so "@@A" gives a
    // plain "A", not the authors.
    if (const std::string* part = part_of(templ[++i], parts)) out.put(*part);
  }
  return out.str();
}

std::string build_reference(std::span<const std::uint8_t> record, const ReferenceStyle& style) {
  // The field texts are views into this copy, which must outlive the formatting calls below.
  const RecordFields fields(record);
  const ReferenceParts parts{
      format_authors(fields.field(1), style),
      format_title(fields.field(2), style.letter(StyleValue::kTitleCase)),
      format_journal(fields.field(3), style.value(StyleValue::kJournal)),
      format_year(fields.field(4)),
      format_volume(fields.field(5), style.letter(StyleValue::kVolume)),
      format_pages(fields.field(6), style.letter(StyleValue::kPages)),
  };
  return assemble_reference(style.value(StyleValue::kTemplate), parts);
}

std::string place_reference(std::span<const std::uint8_t> record, std::string_view reference, int last_field) {
  const RecordFields fields(record);
  std::string text(fields.text());
  if (const auto start = fields.field_start(last_field)) {
    // The separator before the field stays, while the old field and everything after it go.
    text.resize(*start);
  } else {
    // Counts the fields the record has, then adds one separator pair for each step still to go: 4
    // fields and last_field 7 take three pairs.
    int present = 1;
    while (present < last_field && fields.field_start(present + 1)) ++present;
    for (; present < last_field; ++present) text.append(kSeparatorPair, sizeof kSeparatorPair);
  }
  text += reference;
  // The cut falls at the end of the text, so an overlong record loses the tail of the reference
  // first.
  if (text.size() > kMaxRecordCharacters) text.resize(kMaxRecordCharacters);
  return text;
}

std::string format_reference_text(std::span<const std::uint8_t> record, const ReferenceStyle& style,
                                  int last_field) {
  // The reference is complete before the record text is cut, so a last_field among the six source
  // fields is still read with its old contents.
  return place_reference(record, build_reference(record, style), last_field);
}

bool is_reference_file(const storage::FileSlot& slot) {
  // The field count is tested first, so that names 1 and 5 belong to fields the file has.
  return slot.number_of_fields >= kReferenceFields && name_has(slot, 1, 0, 'A') &&
         name_has(slot, 1, 5, 'R') && name_has(slot, 5, 0, 'V');
}

}  // namespace fylo::refman
