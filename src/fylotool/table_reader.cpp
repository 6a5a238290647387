// The four table readers.
#include "fylotool/table_reader.h"

#include <algorithm>

#include "fylotool/line_scanner.h"

namespace fylo::tool {
namespace {

// Turns input held in memory into rows, one for each successful call of next. The csv and tsv
// readers share a base that takes the first row as the column names and holds the later rows to
// their number, leaving the splitting to read_row. The rec reader collects column names as fields
// turn up, and the text reader has one fixed column. A fault is stored by fail, whose false
// travels up to the caller, so failed() tells a fault from the end of the input.
std::string count_text(std::size_t n, std::string_view what) {
  return std::to_string(n) + " " + std::string(what) + (n == 1 ? "" : "s");
}

// A table whose first row names the columns and whose every row has a value
// for each.
class HeaderedReader : public TableReader {
 public:
  bool next(Row& row) override {
    if (!header_read_) {
      // Set before the reading, so that the header is tried for only once. read_row gives false
      // for a fault, whose message is kept, and for an input without rows, which becomes a fault
      // here.
      header_read_ = true;
      Row header;
      if (!read_row(header)) return failed() ? false : fail(1, "no header row");
      names_ = std::move(header.values);
    }
    if (!read_row(row)) return false;
    if (row.values.size() != names_.size())
      return fail(row.line, count_text(row.values.size(), "value") + " where the header has " +
                                count_text(names_.size(), "name"));
    return true;
  }
 protected:
  virtual bool read_row(Row& row) = 0;

 private:
  bool header_read_ = false;
};

// RFC 4180, reading CR LF and bare LF alike. Quoted values may run over lines.
class CsvReader : public HeaderedReader {
 public:
  explicit CsvReader(std::string_view input) : input_(input) {
    // A byte order mark would otherwise become part of the first column name, and a quoted first
    // name would not begin with its quote.
    if (input_.substr(0, 3) == "\xEF\xBB\xBF") at_ = 3;
  }

 private:
  // A CR counts only with an LF after it, so a lone CR stays part of a value. The end of the input
  // counts too, so the last row needs no line end.
  bool at_line_end() const { return at_ >= input_.size() || input_[at_] == '\n' || input_.substr(at_, 2) == "\r\n"; }
  void skip_line_end() {
    if (at_ < input_.size() && input_[at_] == '\r') ++at_;
    if (at_ < input_.size() && input_[at_] == '\n') ++at_;
    ++line_;
  }
  bool read_row(Row& row) override {
    // Blank lines hold no row.
    while (at_ < input_.size() && at_line_end()) skip_line_end();
    if (at_ >= input_.size()) return false;
    row.line = line_;
    row.values.clear();
    // Each turn takes one value and then a comma or the line end, so "a," gives "a" and an empty
    // value.
    while (true) {
      std::string value;
      if (!read_value(value)) return false;
      row.values.push_back(std::move(value));
      if (at_ < input_.size() && input_[at_] == ',') {
        ++at_;
        continue;
      }
      skip_line_end();
      return true;
    }
  }
  bool read_value(std::string& value) {
    if (at_ < input_.size() && input_[at_] == '"') {
      const std::size_t opened = line_;
      for (++at_;; ++at_) {
        if (at_ >= input_.size()) return fail(opened, "a quoted value is never closed");
        const char c = input_[at_];
        if (c == '"') {
          if (at_ + 1 < input_.size() && input_[at_ + 1] == '"') {
            value += '"';
            ++at_;
            continue;
          }
          ++at_;
          break;
        }
        if (c == '\n') ++line_;
        value += c;
      }
      if (at_ < input_.size() && input_[at_] != ',' && !at_line_end())
        return fail(line_, "text after the closing quote of a value");
      return true;
    }
    while (at_ < input_.size() && input_[at_] != ',' && !at_line_end()) {
      if (input_[at_] == '"') return fail(line_, "a quote inside a value that does not begin with one");
      value += input_[at_++];
    }
    return true;
  }

  std::string_view input_;
  std::size_t at_ = 0;
  std::size_t line_ = 1;
};

class TsvReader : public HeaderedReader {
 public:
  explicit TsvReader(std::string_view input) : lines_(input) {}

 private:
  bool read_row(Row& row) override {
    std::string_view line;
    do {
      if (lines_.done()) return false;
      row.line = lines_.line();
      line = lines_.next();
    } while (line.empty());
    row.values.assign(1, std::string());
    for (std::size_t i = 0; i < line.size(); ++i) {
      const char c = line[i];
      if (c == '\t') {
        row.values.emplace_back();
      } else if (c == '\\' && i + 1 < line.size()) {
        // A backslash followed by any character but t, n or r gives that character, so two
        // backslashes give one. A backslash that ends the line fails the test above and is kept as
        // it is.
        const char e = line[++i];
        row.values.back() += e == 't' ? '\t' : e == 'n' ? '\n' : e == 'r' ? '\r' : e;
      } else {
        row.values.back() += c;
      }
    }
    return true;
  }
  LineScanner lines_;
};

bool is_blank_line(std::string_view line) {
  return std::all_of(line.begin(), line.end(), [](char c) { return c == ' ' || c == '\t'; });
}

bool valid_rec_name(std::string_view name) {
  if (name.empty()) return false;
  const auto letter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
  if (!letter(name[0])) return false;
  return std::all_of(name.begin(), name.end(),
                     [&](char c) { return letter(c) || (c >= '0' && c <= '9') || c == '_'; });
}

// Records of "Name: value" lines; "+" lines continue a value, a line ending
// in a backslash goes on in the next line, "#" lines are comments and "%"
// lines the record descriptors, which say nothing fylotool needs.
class RecReader : public TableReader {
 public:
  explicit RecReader(std::string_view input) : lines_(input) {}
  bool next(Row& row) override {
    row.values.clear();
    // Stays 0 until the first field is read, which is how blank lines before a record are told
    // from the one that ends it.
    row.line = 0;
    std::vector<bool> given;
    std::size_t current = std::string::npos;
    while (!lines_.done()) {
      const std::size_t number = lines_.line();
      std::string_view line = lines_.next();
      if (is_blank_line(line)) {
        if (row.line != 0) return true;
        continue;
      }
      if (line[0] == '#') continue;
      if (line[0] == '%') {
        if (row.line != 0) return fail(number, "a record descriptor inside a record");
        continue;
      }
      std::string text;
      if (line[0] == '+') {
        if (current == std::string::npos) return fail(number, "a \"+\" line with no field before it");
        line.remove_prefix(1);
        if (!line.empty() && (line[0] == ' ' || line[0] == '\t')) line.remove_prefix(1);
        row.values[current] += '\n';
        if (!joined(line, row.values[current])) return false;
        continue;
      }
      const std::size_t colon = line.find(':');
      const std::string_view name = line.substr(0, colon);
      if (colon == std::string_view::npos || !valid_rec_name(name))
        return fail(number, "not a field: a line of a record begins with a name and \":\"");
      if (row.line == 0) row.line = number;
      current = column(name);
      // Columns passed over become empty values: with the names A, B and C known, a record giving
      // only B has two values, the first empty.
      if (row.values.size() <= current) row.values.resize(current + 1);
      if (given.size() <= current) given.resize(current + 1);
      // Tracked apart from the values, since a field given with an empty value counts as given
      // too.
      if (given[current]) return fail(number, "the field " + std::string(name) + " is given twice in one record");
      given[current] = true;
      line.remove_prefix(colon + 1);
      if (!line.empty() && (line[0] == ' ' || line[0] == '\t')) line.remove_prefix(1);
      if (!joined(line, row.values[current])) return false;
    }
    // A record that runs to the end of the input needs no blank line after it; the next call then
    // finds no field and returns false.
    return row.line != 0;
  }

 private:
  // Appends the line, and the lines it continues into with a final backslash.
  bool joined(std::string_view line, std::string& value) {
    // The lines taken here bypass the tests in next, so one that is blank or begins with "#" or
    // "+" is value text as well. "ab\" followed by "cd" gives "abcd", with no line break between.
    while (!line.empty() && line.back() == '\\') {
      value += line.substr(0, line.size() - 1);
      if (lines_.done()) return true;
      line = lines_.next();
    }
    value += line;
    return true;
  }
  // Names are only ever appended, so a column number handed out for one record holds for all later
  // ones.
  std::size_t column(std::string_view name) {
    const auto found = std::find(names_.begin(), names_.end(), name);
    if (found != names_.end()) return static_cast<std::size_t>(found - names_.begin());
    names_.emplace_back(name);
    return names_.size() - 1;
  }
  LineScanner lines_;
};

// Paragraphs: the lines up to a blank line are one record.
class TextReader : public TableReader {
 public:
  explicit TextReader(std::string_view input) : lines_(input) { names_.emplace_back(kTextColumn); }
  bool next(Row& row) override {
    row.values.assign(1, std::string());
    row.line = 0;
    while (!lines_.done()) {
      const std::size_t number = lines_.line();
      const std::string_view line = lines_.next();
      // Only a line with no characters ends a paragraph; one of blanks is text, unlike in the rec
      // reader.
      if (line.empty()) {
        if (row.line != 0) return true;
        continue;
      }
      if (row.line == 0) {
        row.line = number;
      } else {
        row.values[0] += '\n';
      }
      row.values[0] += line;
    }
    return row.line != 0;
  }

 private:
  LineScanner lines_;
};

}  // namespace

// The result is null for json, so it must be tested before use.
std::unique_ptr<TableReader> make_table_reader(Format format, std::string_view input) {
  switch (format) {
    case Format::kCsv: return std::make_unique<CsvReader>(input);
    case Format::kTsv: return std::make_unique<TsvReader>(input);
    case Format::kRec: return std::make_unique<RecReader>(input);
    case Format::kText: return std::make_unique<TextReader>(input);
    case Format::kJson: break;
  }
  return nullptr;
}

}  // namespace fylo::tool
