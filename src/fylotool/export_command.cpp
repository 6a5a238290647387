// fylotool export: the records of a card file as a table.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>

#include "fylotool/card_access.h"
#include "fylotool/commands.h"
#include "fylotool/diagnostics.h"
#include "fylotool/record_codec.h"
#include "fylotool/table_writer.h"

namespace fylo::tool {
namespace {

// The values of the chosen columns of a record.
std::vector<std::string> chosen_values(std::span<const std::uint8_t> text, std::size_t columns,
                                       const std::vector<std::size_t>& chosen, bool keep_codes) {
  std::vector<std::string> values = record_values(text, columns, keep_codes);
  if (chosen.empty()) return values;
  std::vector<std::string> kept;
  kept.reserve(chosen.size());
  for (std::size_t c : chosen) kept.push_back(values[c]);
  return kept;
}

}  // namespace

int run_export(const ExportOptions& options) {
  CardAccess card(options.file);
  if (!card.open(Access::kRead)) return exit_code::kFailed;
  const std::vector<std::string> all_names = column_names(card.slot());
  std::vector<std::size_t> chosen;
  std::vector<std::string> names = all_names;
  if (!options.fields.empty()) {
    std::string error;
    const auto parsed = parse_field_list(options.fields, all_names, error);
    if (!parsed) {
      report(card.shown(), error);
      return exit_code::kUsage;
    }
    chosen = *parsed;
    names.clear();
    for (std::size_t c : chosen) names.push_back(all_names[c]);
  }

  const bool to_stdout = options.output == "-";
  std::FILE* file = to_stdout ? stdout : std::fopen(options.output.c_str(), "wb");
  if (!file) {
    report(options.output, std::strerror(errno));
    return exit_code::kFailed;
  }
  OutputSink out(file);
  const auto writer = make_table_writer(options.format, out);
  writer->begin(names, "");
  const auto write = [&](std::int32_t r, std::span<const std::uint8_t> text) {
    if (text[0] == storage::kTextEnd) return true;  // an empty record
    writer->record(r, chosen_values(text, all_names.size(), chosen, options.keep_codes));
    return !out.failed();
  };
  const auto unreadable = [&card](std::int32_t r, const storage::Status& status) {
    report_unreadable(card.shown(), r, status);
  };
  const bool walked = walk_records(card.files(), kCardSlot, options.records, write, unreadable);
  writer->end();
  out.flush();
  if (const std::size_t changed = writer->changed_values(); changed > 0)
    report(card.shown(), std::to_string(changed) + (changed == 1 ? " line ends" : " lines end") +
                             " in a backslash, which rec takes to join the next line: a blank follows each");
  const bool closed = to_stdout || std::fclose(file) == 0;
  const bool written = !out.failed() && closed;
  if (!written)
    report(to_stdout ? "standard output" : options.output, std::strerror(out.failed() ? out.error() : errno));
  // The records that could be read are written; the exit code tells of the others.
  if (written) return walked ? exit_code::kOk : exit_code::kFailed;
  // An output file that holds only part of the records is not left behind
  // (a device or a pipe named as the output is no such file).
  std::error_code error;
  if (!to_stdout && std::filesystem::is_regular_file(options.output, error)) std::filesystem::remove(options.output, error);
  return exit_code::kFailed;
}

}  // namespace fylo::tool
