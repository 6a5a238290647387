// Small helpers for the editor tests: forms, record texts as byte buffers,
// and the lines of a line buffer as readable strings.
#pragma once

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "editor/gather.h"
#include "editor/layout.h"
#include "editor/line_buffer.h"
#include "editor/record_form.h"
#include "storage/record_text.h"

namespace fylo::editor::testing {

inline RecordForm plain_form(int left = 0, int right = 76) {
  RecordForm form;
  form.file_margins = Margins{left, right};
  return form;
}

// A file with fields keeps its left margin as 9, its text starting after the names.
inline RecordForm fields_form(std::initializer_list<std::string_view> names, int right = 76) {
  RecordForm form;
  form.file_margins = Margins{9, right};
  int k = 0;
  for (std::string_view name : names) {
    ++k;
    std::copy_n(name.begin(), std::min<std::size_t>(name.size(), 8), form.names[k].begin());
  }
  form.number_of_fields = k;
  return form;
}

// A record buffer holding the text and zeros after it.
inline std::vector<std::uint8_t> record(std::string_view text,
                                        std::size_t size = storage::kRecordBufferSize) {
  std::vector<std::uint8_t> buffer(std::max(size, text.size() + 1), 0);
  std::copy(text.begin(), text.end(), buffer.begin());
  return buffer;
}

inline std::string as_string(const std::vector<std::uint8_t>& buffer, std::size_t length) {
  return std::string(buffer.begin(), buffer.begin() + static_cast<long>(length));
}

// The text up to its NUL.
inline std::string text_of(const std::vector<std::uint8_t>& buffer) {
  return std::string(buffer.begin(), std::find(buffer.begin(), buffer.end(), 0));
}

// One line as "[Name]text": the field name when the line starts a field,
// then the columns from the left margin on, up to the last byte that is not
// 0; a soft line end shows as '~', a hard one as '|', a 0 inside as '.'.
inline std::string describe(const EditorLine& line) {
  if (line.is_end_of_text()) return "<end>";
  std::string out;
  if (line.starts_field()) {
    out += '[';
    for (int c = 0; c < kFieldNameColumns && line.text[c] != 0; ++c) out += char(line.text[c]);
    out += ']';
  }
  int last = kLineColumns - 1;
  while (last >= line.left_margin && line.text[last] == 0) --last;
  for (int c = line.left_margin; c <= last; ++c) {
    const std::uint8_t b = line.text[c];
    out += b == 10 ? '~' : b == 13 ? '|' : b == 0 ? '.' : char(b);
  }
  return out;
}

// The lines up to and including the end-of-text line.
inline std::vector<std::string> describe(const LineBuffer& lines) {
  std::vector<std::string> out;
  for (int i = 0; i < kEditorLines; ++i) {
    out.push_back(describe(lines[i]));
    if (lines.is_end_of_text(i)) break;
  }
  return out;
}

inline std::string gather_all(const RecordForm& form, const LineBuffer& lines,
                              CursorPosition cursor = {}) {
  std::vector<std::uint8_t> out(storage::kRecordBufferSize, 0);
  const std::size_t n = gather_record(form, 'N', out, lines, cursor);
  return as_string(out, n);
}

inline std::string without(std::string s, char removed) {
  s.erase(std::remove(s.begin(), s.end(), removed), s.end());
  return s;
}

// Lays out and gathers; the text buffer is the record buffer of 5000 bytes
// (or more, for the longest texts).
inline std::string round_trip(const RecordForm& form, const std::string& text) {
  auto buffer = record(text, std::max(storage::kRecordBufferSize, text.size() + 1));
  LineBuffer lines;
  const CursorPosition found = layout_record(form, buffer, lines, 0);
  return gather_all(form, lines, found);
}

// The text proper: after the margin prefix, without soft line ends.
inline std::string content(const std::string& text) {
  const std::size_t start = !text.empty() && text[0] == '\x05' ? 3 : 0;
  return without(text.substr(std::min(start, text.size())), '\n');
}

}  // namespace fylo::editor::testing
