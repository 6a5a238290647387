// fylotool info: what a card file is, in lines to read or JSON for scripts.
#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "fylotool/card_access.h"
#include "fylotool/commands.h"
#include "fylotool/diagnostics.h"
#include "storage/file_names.h"

namespace fylo::tool {
namespace {

// Describes each file named on the command line, as one line of JSON or as aligned text. describe
// gathers the facts from the opened card into a JSON object, and print_lines works from that
// object alone, so a key changed in one must change in the other. A file that cannot be opened
// makes the exit code a failure, but the files after it are still shown. A size of -1 stands for a
// file that is absent or cannot be measured; it becomes null in JSON and "no file" in text.
std::int64_t size_of(const std::string& path) {
  std::error_code error;
  if (path.empty() || !std::filesystem::is_regular_file(path, error)) return -1;
  const auto size = std::filesystem::file_size(path, error);
  return error ? -1 : static_cast<std::int64_t>(size);
}

// A VLR file without its index says nothing of its count: the records are
// counted by reading them in file order.
std::int32_t record_total(CardAccess& card) {
  if (card.slot().file_type != storage::file_type::kVlr || card.slot().indexed())
    return card.files().record_count(kCardSlot);
  std::int32_t count = 0;
  // The total is the number of the last record handed over, not a tally of calls: after records 1,
  // 2 and 4 it is 4. Unreadable records are passed over without a message.
  walk_records(card.files(), kCardSlot, {}, [&count](std::int32_t r, std::span<const std::uint8_t>) {
    count = r;
    return true;
  }, [](std::int32_t, const storage::Status&) {});
  return count;
}

// ordered_json keeps keys in the order they are set, so the order of these lines is the order of
// the JSON output.
nlohmann::ordered_json describe(CardAccess& card) {
  storage::FileSlot& s = card.slot();
  nlohmann::ordered_json info;
  info["file"] = card.shown();
  info["type"] = s.file_type == storage::file_type::kVlr ? "vlr" : "fixed";
  info["record_size"] = s.record_size;
  // An explicit empty array keeps "fields" a list for scripts, and its size gives the 0 that
  // print_lines shows.
  info["fields"] = s.number_of_fields > 0 ? nlohmann::ordered_json(column_names(s)) : nlohmann::ordered_json::array();
  info["records"] = record_total(card);
  info["indexed"] = s.indexed();
  if (s.indexed()) info["density"] = storage::index_density(s.strings_per_record);
  nlohmann::ordered_json sizes;
  const char* keys[] = {"source", "index", "definitions"};
  // The keys pair with path_of by position, so their order must stay that of its entries 0 to 2.
  for (int entry = 0; entry < 3; ++entry) {
    const std::int64_t size = size_of(card.path_of(entry));
    sizes[keys[entry]] = size < 0 ? nlohmann::ordered_json() : nlohmann::ordered_json(size);
  }
  info["sizes"] = sizes;
  if (s.file_type == storage::file_type::kVlr) info["unused_bytes"] = s.unused_bytes;
  return info;
}

void print_lines(const nlohmann::ordered_json& info) {
  std::string out = info["file"].get<std::string>() + "\n";
  const auto line = [&out](const std::string& label, const std::string& value) {
    constexpr std::size_t kLabelWidth = 18;
    // Values line up after 18 characters of label: "definitions size" has 16 and gets 2 blanks.
    // The min keeps at least one blank after a longer label and stops the unsigned subtraction
    // from wrapping.
    out += "  " + label + std::string(kLabelWidth - std::min(label.size(), kLabelWidth - 1), ' ') + value + "\n";
  };
  const bool vlr = info["type"] == "vlr";
  line("type", vlr ? "variable length records" : "fixed-length records");
  line(vlr ? "minimum size" : "record size", std::to_string(info["record_size"].get<int>()) + " bytes");
  std::string fields = std::to_string(info["fields"].size());
  const char* between = ": ";
  for (const auto& name : info["fields"]) {
    fields += between + name.get<std::string>();
    between = ", ";
  }
  line("fields", fields);
  line("records", std::to_string(info["records"].get<std::int32_t>()));
  // The density key exists only for an indexed file, and reading a missing key of a const JSON
  // object is undefined, so "indexed" must be tested first.
  line("index", info["indexed"] ? "density " + std::to_string(info["density"].get<int>()) : "none");
  for (const auto& [key, value] : info["sizes"].items())
    line(key + " size", value.is_null() ? "no file" : std::to_string(value.get<std::int64_t>()) + " bytes");
  if (info.contains("unused_bytes")) line("unused bytes", std::to_string(info["unused_bytes"].get<std::int32_t>()));
  std::fputs(out.c_str(), stdout);
}

}  // namespace

int run_info(const InfoOptions& options) {
  int code = exit_code::kOk;
  for (const std::string& file : options.files) {
    CardAccess card(file);
    if (!card.open(Access::kRead)) {
      code = exit_code::kFailed;
      continue;
    }
    const nlohmann::ordered_json info = describe(card);
    if (options.json)
      std::printf("%s\n", info.dump().c_str());
    else
      print_lines(info);
  }
  return code;
}

}  // namespace fylo::tool
