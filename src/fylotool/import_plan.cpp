// Input columns to card fields, and rows to record texts.
#include "fylotool/import_plan.h"

#include <algorithm>

#include "fylotool/table_writer.h"
#include "storage/file_slot.h"
#include "storage/record_text.h"

namespace fylo::tool {
namespace {

// Turns input columns into card fields and rows into record bytes, and refuses what does not fit.
// record_of places a row's values by the column map, which map_columns extends as the reader shows
// more names; it then joins them and measures the result. A fault returns false with its text in
// error_. new_field_names serves a file not yet built: it cuts and checks the column names, and
// names_field cuts a column the same way, so a long name still finds its field. Case is ignored
// for the letters A to Z only.
std::string lower(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  return out;
}


// The UTF-8 of the first `count` characters.
std::string first_characters(std::string_view text, std::size_t count) {
  // Each turn takes one lead byte and the continuation bytes (10xxxxxx) after it, so the cut never
  // splits a character. Three characters of "Größe" end at byte 4, after both bytes of the ö. A
  // shorter text comes back whole.
  std::size_t at = 0;
  for (std::size_t n = 0; n < count && at < text.size(); ++n) {
    ++at;
    while (at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) ++at;
  }
  return std::string(text.substr(0, at));
}

// A column names a field when the names are equal without regard to case
// (the column's cut to the 8 characters a field name keeps, as a new file
// was built from it), or when the column is the field's name as a rec export
// writes it.
bool names_field(std::string_view column, std::string_view field) {
  // Only the column is cut: "Description" becomes "descript" and finds a field "DESCRIPT". The
  // comparison with the rec name heeds case.
  return lower(first_characters(column, storage::kFieldNameLength)) == lower(field) ||
         column == rec_field_name(field);
}

// Continuation bytes are left out of the count: "Größe" is 7 bytes but 5 characters.
std::size_t character_count(std::string_view text) {
  return static_cast<std::size_t>(
      std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

}  // namespace

// The size of field_of_column_ is the number of columns already mapped, so a call for a later row
// goes on from there and usually does nothing. This relies on the reader only adding names at the
// end, never reordering them.
bool ImportPlan::map_columns(const std::vector<std::string>& names) {
  while (field_of_column_.size() < names.size()) {
    const std::string& column = names[field_of_column_.size()];
    if (shape_.field_names.empty()) {
      // Without fields the first column is taken whatever its name, and fills value 0.
      if (!field_of_column_.empty())
        return fail("the card file has no fields: the input may have one column only, not \"" + column + "\" too");
      field_of_column_.push_back(0);
      continue;
    }
    const auto found = std::find_if(shape_.field_names.begin(), shape_.field_names.end(),
                                    [&](const std::string& field) { return names_field(column, field); });
    if (found == shape_.field_names.end()) {
      std::string known;
      for (const std::string& field : shape_.field_names) known += " " + field;
      return fail("the card file has no field \"" + column + "\" (its fields are" + known + ")");
    }
    const auto field = static_cast<std::size_t>(found - shape_.field_names.begin());
    // Different columns can reach one field, as "Description" and "Descript" do after the cut. The
    // later value would replace the earlier one in record_of.
    if (std::find(field_of_column_.begin(), field_of_column_.end(), field) != field_of_column_.end())
      return fail("two columns fill the field " + *found);
    field_of_column_.push_back(field);
  }
  return true;
}

bool ImportPlan::record_of(const Row& row, const std::vector<std::string>& names, std::vector<std::uint8_t>& text) {
  // A file without fields still has one value, the whole text, so there is a values[0] to fill.
  const std::size_t fields = std::max<std::size_t>(shape_.field_names.size(), 1);
  std::vector<std::vector<std::uint8_t>> values(fields);
  if (format_ == Format::kText && fields > 1) {
    // A paragraph fills the fields a line each; the last takes the rest.
    EncodedValue encoded = encode_value(row.values.empty() ? std::string() : row.values[0], options_);
    if (!encoded.ok()) return fail(encoded.error);
    std::size_t k = 0;
    for (std::uint8_t b : encoded.bytes) {
      // The line end that moves on to the next field is dropped; those in the last field stay.
      // With three fields, lines a, b, c, d give "a", "b" and c and d with the line end between
      // them. Missing lines leave their fields empty.
      if (b == storage::kHardLineEnd && k + 1 < fields)
        ++k;
      else
        values[k].push_back(b);
    }
  } else {
    if (!map_columns(names)) return false;
    // A row may have fewer values than there are columns, and the fields left over stay empty. It
    // must not have more, because c indexes both the map and names.
    for (std::size_t c = 0; c < row.values.size(); ++c) {
      EncodedValue encoded = encode_value(row.values[c], options_);
      if (!encoded.ok()) return fail(encoded.error + (names.size() > 1 ? " in " + names[c] : ""));
      values[field_of_column_[c]] = std::move(encoded.bytes);
    }
  }
  // A row with no bytes in any field skips join_record and gives an empty text, which is how the
  // caller knows to store no record for it.
  const bool empty = std::all_of(values.begin(), values.end(), [](const auto& v) { return v.empty(); });
  text = empty ? std::vector<std::uint8_t>() : join_record(values, shape_.left_margin, shape_.right_margin);
  // The joined text is measured, not the values, since that is what gets stored. A text of exactly
  // max_text bytes passes.
  if (text.size() > shape_.max_text)
    return fail("a record of " + std::to_string(text.size()) + " bytes is longer than the " +
                std::to_string(shape_.max_text) + " the card file's records hold");
  return true;
}

std::optional<std::vector<std::string>> new_field_names(const std::vector<std::string>& columns, std::string& error,
                                                        std::vector<std::string>& notes) {
  std::vector<std::string> names;
  // The empty list means a file without fields and is no fault; nullopt is the fault. The name
  // must match exactly, case included.
  if (columns.size() == 1 && columns[0] == kTextColumn) return names;
  if (columns.size() > static_cast<std::size_t>(storage::kMaxFields)) {
    error = "a card file has at most " + std::to_string(storage::kMaxFields) + " fields, the input " +
            std::to_string(columns.size()) + " columns";
    return std::nullopt;
  }
  for (const std::string& column : columns) {
    if (column.empty()) {
      error = "a column without a name in the header";
      return std::nullopt;
    }
    std::string name = column;
    if (character_count(name) > storage::kFieldNameLength) {
      name = first_characters(column, storage::kFieldNameLength);
      notes.push_back("the field name \"" + column + "\" is kept as \"" + name + "\"");
    }
    // Names are compared after the cut, so "Description" and "descriptive" clash as "descript"
    // although the input tells them apart.
    if (std::find_if(names.begin(), names.end(), [&](const std::string& n) { return lower(n) == lower(name); }) !=
        names.end()) {
      error = "two columns are named \"" + name + "\"";
      return std::nullopt;
    }
    names.push_back(name);
  }
  return names;
}

}  // namespace fylo::tool
