// The five table writers.
#include "fylotool/table_writer.h"

#include <nlohmann/json.hpp>

namespace fylo::tool {
namespace {

// Writes records to an OutputSink in five formats behind one interface. begin comes first for each
// table, then record for each of its rows, and end after the last table. The csv and tsv writers
// put the names out at once as a first row, the json and rec writers keep them to label the values
// of later records, and the text writer drops them. Only json has something to write at the end.
// Each writer holds a reference to the sink, which must outlive it.
class CsvWriter : public TableWriter {
 public:
  explicit CsvWriter(OutputSink& out) : out_(out) {}
  void begin(const std::vector<std::string>& names, std::string_view) override { row(names); }
  void record(std::int32_t, const std::vector<std::string>& values) override { row(values); }

 private:
  void row(const std::vector<std::string>& values) {
    for (std::size_t i = 0; i < values.size(); ++i) {
      if (i > 0) out_.put(',');
      cell(values[i]);
    }
    out_.write("\r\n");
  }
  void cell(const std::string& value) {
    if (value.find_first_of(",\"\r\n") == std::string::npos) {
      out_.write(value);
      return;
    }
    out_.put('"');
    for (char c : value) {
      if (c == '"') out_.put('"');
      out_.put(c);
    }
    out_.put('"');
  }
  OutputSink& out_;
};

class TsvWriter : public TableWriter {
 public:
  explicit TsvWriter(OutputSink& out) : out_(out) {}
  void begin(const std::vector<std::string>& names, std::string_view) override { row(names); }
  void record(std::int32_t, const std::vector<std::string>& values) override { row(values); }

 private:
  void row(const std::vector<std::string>& values) {
    for (std::size_t i = 0; i < values.size(); ++i) {
      if (i > 0) out_.put('\t');
      // These escapes are the ones TsvReader undoes. A raw tab or line feed would split the value
      // or the row, and a backslash left single would change the character after it on reading.
      for (char c : values[i]) {
        switch (c) {
          case '\t': out_.write("\\t"); break;
          case '\n': out_.write("\\n"); break;
          case '\r': out_.write("\\r"); break;
          case '\\': out_.write("\\\\"); break;
          default: out_.put(c);
        }
      }
    }
    out_.put('\n');
  }
  OutputSink& out_;
};

class JsonWriter : public TableWriter {
 public:
  explicit JsonWriter(OutputSink& out) : out_(out) {}
  void begin(const std::vector<std::string>& names, std::string_view file) override {
    names_ = names;
    file_ = file;
  }
  void record(std::int32_t number, const std::vector<std::string>& values) override {
    nlohmann::ordered_json fields = nlohmann::ordered_json::object();
    for (std::size_t i = 0; i < values.size() && i < names_.size(); ++i) fields[names_[i]] = values[i];
    nlohmann::ordered_json object;
    // The key is left out when begin was given no file name.
    if (!file_.empty()) object["file"] = file_;
    object["record"] = number;
    object["fields"] = std::move(fields);
    // The bracket waits for the first record, so end can write "[]" when there was none. begin
    // leaves first_ alone, so the records of several tables share one array: "[", the objects with
    // commas between them, "]".
    out_.write(first_ ? "[\n" : ",\n");
    first_ = false;
    out_.write(object.dump());
  }
  void end() override { out_.write(first_ ? "[]\n" : "\n]\n"); }

 private:
  OutputSink& out_;
  std::vector<std::string> names_;
  std::string file_;
  bool first_ = true;
};

class RecWriter : public TableWriter {
 public:
  explicit RecWriter(OutputSink& out) : out_(out) {}
  void begin(const std::vector<std::string>& names, std::string_view) override {
    names_.clear();
    for (const std::string& name : names) names_.push_back(rec_field_name(name));
  }
  void record(std::int32_t, const std::vector<std::string>& values) override {
    // Set once a field is written. For three empty values the first is written and the other two
    // are skipped; for an empty value followed by "x" only "x" is written.
    bool any = false;
    for (std::size_t i = 0; i < values.size() && i < names_.size(); ++i) {
      // An empty field is left out, as recutils writes records; a record
      // whose fields are all empty keeps its first, or it would vanish.
      if (values[i].empty() && (any || !all_empty_after(values, i))) continue;
      field(names_[i], values[i]);
      any = true;
    }
    out_.put('\n');
  }

 private:
  // Looking from i on is enough: while no field has been written, the values before i were all
  // empty.
  static bool all_empty_after(const std::vector<std::string>& values, std::size_t i) {
    for (std::size_t k = i; k < values.size(); ++k)
      if (!values[k].empty()) return false;
    return true;
  }
  // Each line after the first goes on a "+" line, so "a", an empty line and "b" come out as "Name:
  // a", "+" and "+ b". The blank put before a line is the one RecReader takes off again, so a
  // line's own leading blanks survive.
  void field(const std::string& name, const std::string& value) {
    out_.write(name);
    out_.put(':');
    std::size_t start = 0;
    bool first = true;
    while (true) {
      const std::size_t end = value.find('\n', start);
      const std::string_view line = std::string_view(value).substr(start, end == std::string::npos ? end : end - start);
      if (!first) out_.write("\n+");
      if (!line.empty()) {
        out_.put(' ');
        out_.write(line);
        if (line.back() == '\\') {
          out_.put(' ');
          ++changed_;
        }
      }
      first = false;
      if (end == std::string::npos) break;
      start = end + 1;
    }
    out_.put('\n');
  }
  std::size_t changed_values() const override { return changed_; }

  OutputSink& out_;
  std::vector<std::string> names_;
  std::size_t changed_ = 0;
};

class TextWriter : public TableWriter {
 public:
  explicit TextWriter(OutputSink& out) : out_(out) {}
  void begin(const std::vector<std::string>&, std::string_view) override {}
  void record(std::int32_t, const std::vector<std::string>& values) override {
    for (const std::string& value : values) {
      out_.write(value);
      out_.put('\n');
    }
    out_.put('\n');
  }

 private:
  OutputSink& out_;
};

}  // namespace

std::string rec_field_name(std::string_view name) {
  std::string out;
  for (char c : name) {
    const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    const bool digit = c >= '0' && c <= '9';
    // Works byte by byte, so a letter of two bytes in UTF-8 becomes "__". A leading digit becomes
    // "_" and then gets the "F" below: "2nd" gives "F_nd", and an empty name gives "F".
    out += (letter || c == '_' || (digit && !out.empty())) ? c : '_';
  }
  if (out.empty() || !((out[0] >= 'a' && out[0] <= 'z') || (out[0] >= 'A' && out[0] <= 'Z'))) out = "F" + out;
  return out;
}

std::unique_ptr<TableWriter> make_table_writer(Format format, OutputSink& out) {
  switch (format) {
    case Format::kCsv: return std::make_unique<CsvWriter>(out);
    case Format::kTsv: return std::make_unique<TsvWriter>(out);
    case Format::kJson: return std::make_unique<JsonWriter>(out);
    case Format::kRec: return std::make_unique<RecWriter>(out);
    case Format::kText: return std::make_unique<TextWriter>(out);
  }
  return nullptr;
}

// Names must match exactly, in lower case: "CSV" gives no format.
std::optional<Format> format_named(std::string_view name) {
  if (name == "csv") return Format::kCsv;
  if (name == "tsv") return Format::kTsv;
  if (name == "json") return Format::kJson;
  if (name == "rec") return Format::kRec;
  if (name == "text") return Format::kText;
  return std::nullopt;
}

}  // namespace fylo::tool
