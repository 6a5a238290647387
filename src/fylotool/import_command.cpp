// fylotool import: records from a table appended to a card file, which is
// built first when it does not exist. Every row is checked before the first
// record is written; a failure while writing takes the file back to what it
// was (a new file is removed).
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>

#include "files/card_file.h"
#include "fylotool/card_access.h"
#include "fylotool/commands.h"
#include "fylotool/diagnostics.h"
#include "fylotool/import_plan.h"
#include "fylotool/input_text.h"
#include "fylotool/rollback.h"
#include "storage/source_header_format.h"

namespace fylo::tool {
namespace {

constexpr int kFixedDefaultSize = 512;  // as the build form offers
constexpr int kVlrDefaultSize = 32;     // the smallest minimum: no record padded more
constexpr int kFieldsLeftMargin = 9;    // the text starts after the field names
constexpr int kRightMargin = 77;        // column 78, the build form's default
constexpr int kDefinitionSlot = 2;
constexpr int kDefinitionRecordSize = 32;  // the smallest a card file is built with

std::size_t longest_text(const storage::FileSlot& s) {
  const std::size_t longest = storage::kMaxTextLength - 1;  // and its zero byte
  if (s.file_type == storage::file_type::kVlr) return longest;
  return std::min<std::size_t>(longest, static_cast<std::size_t>(std::max(s.record_size, 0)));
}

CardShape shape_of(const storage::FileSlot& s) {
  CardShape shape;
  if (s.number_of_fields > 0) shape.field_names = column_names(s);
  shape.max_text = longest_text(s);
  shape.left_margin = s.left_margin;
  shape.right_margin = s.right_margin;
  return shape;
}

// Where a row's fault is: the input and the line.
std::string where(const std::string& label, std::size_t line) { return label + ":" + std::to_string(line); }

// The column names of the input: its header, or for rec every field name
// any record has. False after reporting a fault of the input.
bool input_columns(Format format, const std::string& input, const std::string& label, std::vector<std::string>& names) {
  auto reader = make_table_reader(format, input);
  Row row;
  // The header decides at once, except in rec, where any record may add a name.
  while (reader->next(row) && format == Format::kRec) {
  }
  if (reader->failed()) {
    report(where(label, reader->error_line()), reader->error());
    return false;
  }
  names = reader->names();
  if (names.empty()) names.emplace_back(kTextColumn);
  return true;
}

// Reads every row through the plan; visit gets each non-empty record text.
// False after reporting the first fault.
bool each_record(const ImportOptions& o, const std::string& input, const std::string& label, const CardShape& shape,
                 const std::function<bool(const std::vector<std::uint8_t>&)>& visit) {
  ImportPlan plan(shape, o.format, {o.keep_codes, o.replace});
  auto reader = make_table_reader(o.format, input);
  Row row;
  std::vector<std::uint8_t> text;
  while (reader->next(row)) {
    if (!plan.record_of(row, reader->names(), text)) {
      report(where(label, row.line), plan.error());
      return false;
    }
    if (!text.empty() && !visit(text)) return false;
  }
  if (reader->failed()) {
    report(where(label, reader->error_line()), reader->error());
    return false;
  }
  return true;
}

bool store_text(CardAccess& card, const std::vector<std::uint8_t>& text, std::int32_t r) {
  auto buffer = card.files().record_buffer();
  std::copy(text.begin(), text.end(), buffer.begin());
  std::fill(buffer.begin() + static_cast<std::ptrdiff_t>(text.size()), buffer.end(), std::uint8_t{0});
  const files::StoreResult stored = files::store_record(card.files(), kCardSlot, r, files::Commit::kLater);
  if (stored.written.ok() && stored.indexed.ok()) return true;
  // A record not written may also have left the index as it was not.
  for (const storage::Status* step : {&stored.written, &stored.indexed})
    if (!step->ok()) report(card.shown(), *step);
  return false;
}

// The slot's attributes for a new card file of these fields.
bool set_new_file(CardAccess& card, const ImportOptions& o, const std::vector<std::string>& names) {
  storage::FileSlot& s = card.slot();
  s.file_type = o.vlr ? storage::file_type::kVlr : storage::file_type::kFixed;
  s.record_size = o.size.value_or(o.vlr ? kVlrDefaultSize : kFixedDefaultSize);
  s.number_of_fields = static_cast<int>(std::min<std::size_t>(names.size(), storage::header::kMaxHeaderFields));
  s.left_margin = names.empty() ? 0 : kFieldsLeftMargin;
  s.right_margin = kRightMargin;
  for (std::size_t k = 0; k < names.size(); ++k) {
    const EncodedValue name = encode_value(names[k], {});
    if (!name.ok()) {
      report(card.shown(), "the field name \"" + names[k] + "\": " + name.error);
      return false;
    }
    std::copy(name.bytes.begin(), name.bytes.end(), s.fields.names[k + 1].begin());
  }
  s.set_strings_per_record(1 << (o.density.value_or(1) - 1));
  s.set_block_geometry(s.file_type);
  return true;
}

// Fields past the 15 a header holds are named by the DEF file, one record a
// field, as Fylo reads it when the file is opened.
bool write_definitions(CardAccess& card, const std::vector<std::string>& names) {
  storage::CardFiles& files = card.files();
  storage::FileSlot& def = files.slot(kDefinitionSlot);
  def.file_type = storage::file_type::kFixed;
  def.record_size = kDefinitionRecordSize;
  def.set_strings_per_record(1);
  def.set_block_geometry(def.file_type);
  const storage::NameBuffer name{
      storage::set_extension(card.name().name, storage::kDefinitionExtension, card.name().kind),
      storage::ExtensionKind::kDefinition};
  storage::Status made = files::create_card_file(files, card.file_system(), kDefinitionSlot, name, false);
  for (std::size_t k = 0; made.ok() && k < names.size(); ++k) {
    auto buffer = files.record_buffer();
    std::fill(buffer.begin(), buffer.end(), std::uint8_t{0});
    const EncodedValue encoded = encode_value(names[k], {});
    std::copy_n(encoded.bytes.begin(), std::min(encoded.bytes.size(), storage::kFieldNameLength), buffer.begin());
    files::StoreResult stored = files::store_record(files, kDefinitionSlot, static_cast<std::int32_t>(k + 1));
    if (!stored.complete()) made = !stored.written.ok() ? stored.written : stored.synced;
  }
  files.reset_slot(kDefinitionSlot);
  if (!made.ok()) report(name.name, made);
  return made.ok();
}

bool create_new_file(CardAccess& card, const ImportOptions& o, const std::vector<std::string>& names) {
  if (!set_new_file(card, o, names)) return false;
  storage::Status made = files::create_card_file(card.files(), card.file_system(), kCardSlot, card.name());
  card.files().reset_slot(kCardSlot);
  if (!made.ok()) {
    report(card.shown(), made);
    return false;
  }
  if (names.size() > storage::header::kMaxHeaderFields && !write_definitions(card, names)) return false;
  return card.open(Access::kWrite);
}

}  // namespace

int run_import(const ImportOptions& o) {
  const std::optional<std::string> input = read_input(o.input);
  if (!input) return exit_code::kFailed;
  const std::string label = input_label(o.input);
  CardAccess card(o.file);
  const bool is_new = !card.exists();

  CardShape shape;
  std::vector<std::string> new_names;
  if (is_new) {
    std::vector<std::string> columns, notes;
    std::string error;
    if (!input_columns(o.format, *input, label, columns)) return exit_code::kFailed;
    const auto names = o.format == Format::kText ? std::vector<std::string>() : new_field_names(columns, error, notes);
    if (!names) {
      report(label, error);
      return exit_code::kFailed;
    }
    for (const std::string& note : notes) report(card.shown(), note);
    new_names = *names;
    shape.field_names = new_names;
    const int size = o.size.value_or(o.vlr ? kVlrDefaultSize : kFixedDefaultSize);
    shape.max_text = o.vlr ? storage::kMaxTextLength - 1 : static_cast<std::size_t>(size);
    shape.left_margin = new_names.empty() ? 0 : kFieldsLeftMargin;
    shape.right_margin = kRightMargin;
  } else {
    if (o.vlr || o.size || o.density) {
      report(card.shown(), "the file exists: --vlr, --size and --density only shape a new card file");
      return exit_code::kUsage;
    }
    if (!card.open(Access::kWrite)) return exit_code::kFailed;
    const storage::FileSlot& s = card.slot();
    if (s.file_type == storage::file_type::kVlr && !s.indexed()) {
      report(card.shown(), "a VLR file without its index takes no records: run fylotool reindex first");
      return exit_code::kFailed;
    }
    shape = shape_of(s);
  }

  // First every row is checked; nothing is written unless all are good.
  if (!each_record(o, *input, label, shape, [](const auto&) { return true; }))
    return exit_code::kFailed;
  const FilesPresent before = files_present(card);
  if (is_new && !create_new_file(card, o, new_names)) {
    card.files().reset_slot(kCardSlot);
    remove_new_files(card, before);
    return exit_code::kFailed;
  }

  Rollback rollback(card);
  std::int32_t r = card.files().record_count(kCardSlot);
  const bool stored =
      each_record(o, *input, label, shape, [&](const std::vector<std::uint8_t>& text) {
        return store_text(card, text, ++r);
      });
  const storage::Status committed = stored ? files::commit_files(card.files(), kCardSlot) : storage::Status{};
  if (!stored || !committed.ok()) {
    if (!committed.ok()) report(card.shown(), committed);
    if (is_new) {
      card.files().reset_slot(kCardSlot);
      remove_new_files(card, before);
    } else {
      rollback.undo();
    }
    return exit_code::kFailed;
  }
  return exit_code::kOk;
}

}  // namespace fylo::tool
