// Makes the sample card files of examples/ from the readable texts in
// examples/source, through the same storage and index code that Fylo uses,
// so that the samples always match the file formats.
//
//   make_examples SOURCE_DIR TARGET_DIR
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "console/file_system.h"
#include "files/card_file.h"
#include "storage/card_files.h"
#include "storage/record_text.h"
#include "storage/source_header_format.h"

namespace {

using namespace fylo;

constexpr char kFieldSeparator = static_cast<char>(storage::kFieldSeparator);
constexpr char kHardReturn = static_cast<char>(storage::kHardLineEnd);
constexpr int kSlot = 1;

struct SampleFile {
  std::string name;
  int type = storage::file_type::kFixed;
  int record_size = 512;
  int strings_per_record = 1;
  std::vector<std::string> field_names;
  bool indexed = true;
};

// The blocks of non-comment lines of a text file; a blank line ends a block.
std::vector<std::vector<std::string>> read_blocks(const std::string& path) {
  std::ifstream in(path);
  if (!in) throw std::runtime_error("cannot read " + path);
  std::vector<std::vector<std::string>> blocks(1);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line[0] == '#') continue;
    if (line.empty()) {
      if (!blocks.back().empty()) blocks.emplace_back();
    } else {
      blocks.back().push_back(line);
    }
  }
  if (blocks.back().empty()) blocks.pop_back();
  return blocks;
}

// The records of a text file whose records are separated by lines of "%%";
// every line is kept (empty ones too) except comments, and each ends with a
// hard return, as the editor stores a paragraph's end.
std::vector<std::string> read_line_records(const std::string& path) {
  std::ifstream in(path);
  if (!in) throw std::runtime_error("cannot read " + path);
  std::vector<std::string> records(1);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line[0] == '#') continue;
    if (line == "%%")
      records.emplace_back();
    else
      records.back() += line + kHardReturn;
  }
  if (records.back().empty()) records.pop_back();
  return records;
}

std::string join(const std::vector<std::string>& parts, const std::string& between) {
  std::string all;
  for (std::size_t i = 0; i < parts.size(); ++i) all += (i ? between : "") + parts[i];
  return all;
}

// A line in double quotes stands for the text inside them, blanks included.
std::string unquoted(const std::string& line) {
  if (line.size() >= 2 && line.front() == '"' && line.back() == '"') return line.substr(1, line.size() - 2);
  return line;
}

// The records of a file with fields, one block each, one field a line; a
// field's own lines (the authors of a reference) are separated by ";".
std::vector<std::string> field_records(const std::string& path, std::size_t fields) {
  std::vector<std::string> records;
  for (auto block : read_blocks(path)) {
    block.resize(fields);
    for (std::string& field : block) {
      field = unquoted(field);
      for (std::size_t p; (p = field.find("; ")) != std::string::npos;) field.replace(p, 2, 1, kHardReturn);
    }
    records.push_back(join(block, std::string{kFieldSeparator, kHardReturn}));
  }
  return records;
}

// A storage failure as the user of a command line reads it: the system's
// text, the file and the reason.
std::string describe(const storage::Status& status) {
  std::string text(status.message());
  while (!text.empty() && (text.back() == ' ' || text.back() == '\n')) text.pop_back();
  if (!status.file().empty()) text += " (" + status.file() + ")";
  if (!status.reason().empty()) text += ": " + status.reason();
  return text;
}

class ExampleWriter {
 public:
  explicit ExampleWriter(const std::string& target) : fs_(target) {
    if (!std::filesystem::is_directory(target)) throw std::runtime_error("no such directory: " + target);
  }

  void write(const SampleFile& sample, const std::vector<std::string>& records) {
    files_.reset_slot(kSlot);
    storage::FileSlot& slot = files_.slot(kSlot);
    const storage::NameBuffer name{sample.name, storage::extension_kind(sample.name)};
    slot.file_type = sample.type;
    slot.record_size = sample.record_size;
    slot.number_of_fields = static_cast<int>(sample.field_names.size());
    slot.left_margin = sample.field_names.empty() ? 0 : storage::header::kFieldsLeftMargin;
    slot.right_margin = 77;
    for (std::size_t k = 0; k < sample.field_names.size(); ++k)
      sample.field_names[k].copy(slot.fields.names[k + 1].data(), storage::kFieldNameLength);
    slot.set_strings_per_record(sample.strings_per_record);
    // The samples are made anew each time; the build dialog's check for an
    // existing file is not for them.
    std::filesystem::remove(fs_.resolve(sample.name));
    check(sample.name, files::create_card_file(files_, fs_, kSlot, name, sample.indexed));
    std::int32_t n = 0;
    for (const std::string& text : records) {
      auto buffer = files_.record_buffer();
      std::fill(buffer.begin(), buffer.end(), 0);
      text.copy(reinterpret_cast<char*>(buffer.data()), storage::kMaxTextLength);
      ++n;
      const files::StoreResult stored = files::store_record(files_, kSlot, n);
      for (const storage::Status* step : {&stored.written, &stored.indexed, &stored.synced, &stored.counted})
        check(sample.name, *step);
    }
    files_.reset_slot(kSlot);
    std::printf("  %s: %d records\n", sample.name.c_str(), static_cast<int>(n));
  }

 private:
  static void check(const std::string& name, const storage::Status& status) {
    if (!status.ok()) throw std::runtime_error(name + ": " + describe(status));
  }

  console::FileSystem fs_;
  storage::CardFiles files_;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: make_examples SOURCE_DIR TARGET_DIR\n");
    return 2;
  }
  const std::string source = argv[1], target = argv[2];
  try {
    ExampleWriter writer(target);

    std::vector<std::string> names, definitions;
    for (const auto& block : read_blocks(source + "/address_fields.txt")) {
      for (const std::string& line : block) {
        std::vector<std::string> parts;
        std::stringstream in(line);
        for (std::string part; std::getline(in, part, '|');) parts.push_back(part);
        names.push_back(parts[0]);
        definitions.push_back(join(parts, std::string{kFieldSeparator, kHardReturn}));
      }
    }
    std::vector<std::string> addresses;
    for (const auto& block : read_blocks(source + "/addresses.txt"))
      addresses.push_back(join(block, std::string{kFieldSeparator, kHardReturn}));
    writer.write({"ADDRESS.FYL", storage::file_type::kFixed, 256, 1, names, true}, addresses);
    writer.write({"ADDRESS.DEF", storage::file_type::kFixed, 128, 1, {}, false}, definitions);

    std::vector<std::string> notes;
    for (const auto& block : read_blocks(source + "/notes.txt")) notes.push_back(join(block, " "));
    writer.write({"NOTES.FYL", storage::file_type::kFixed, 512, 2, {}, true}, notes);

    std::vector<std::string> recipes;
    for (const auto& block : read_blocks(source + "/recipes.txt"))
      recipes.push_back(join(block, std::string{kHardReturn}));
    writer.write({"RECIPES.FYL", storage::file_type::kVlr, 64, 1, {}, true}, recipes);

    const std::vector<std::string> reference_fields{"AUTHORS", "TITLE",   "JOURNAL",  "YEAR",
                                                    "VOLUME",  "PAGES",   "KEYWORDS", "CITATION"};
    writer.write({"REFS.FYL", storage::file_type::kFixed, 1024, 1, reference_fields, true},
                 field_records(source + "/references.txt", reference_fields.size()));
    const std::vector<std::string> style_fields{"NAME",  "NOTE",  "TEMPLATE", "PATTERN", "TWO",   "LAST",
                                                "ETAL",  "TITLE", "JOURNAL",  "VOLUME",  "PAGES"};
    writer.write({"STYLES.FYL", storage::file_type::kFixed, 512, 1, style_fields, true},
                 field_records(source + "/reference_styles.txt", style_fields.size()));
    // Printer formats: a file without fields and with a left margin of 0,
    // so that every line of a format starts in column 0.
    writer.write({"FORMATS.FYL", storage::file_type::kFixed, 1024, 1, {}, true},
                 read_line_records(source + "/formats.txt"));

    std::ifstream letter(source + "/letter.txt", std::ios::binary);
    std::ofstream out(target + "/LETTER.TXT", std::ios::binary | std::ios::trunc);
    out << letter.rdbuf();
    if (!out) throw std::runtime_error("LETTER.TXT not written");
    std::printf("  LETTER.TXT: plain text\n");
  } catch (const std::exception& e) {
    std::fprintf(stderr, "make_examples: %s\n", e.what());
    return 1;
  }
  return 0;
}
