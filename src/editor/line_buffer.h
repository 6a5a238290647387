// The line buffer: a record laid out as 67 editor lines of 80 columns, the
// form in which the editor, the page display of found records and the
// Reference Manager see a record's text.
//
// Inside the 80 columns of a line:
//   columns 0-8    the field's name on the first line of a field (9 bytes,
//                  the name and its NUL), 0 on every other line
//   left..right-1  the text; 0 where nothing stands
//   line end       10 (soft, where the layout wrapped) or 13 (hard, a
//                  paragraph break) in the column after the last character,
//                  at the latest in the column of the right margin
//   after it       0
// The line after the text (the end-of-text line) has 5 in column 0; the
// lines after it are unused. A buffer filled to the end has no such line,
// and the text that did not fit waits in the overflow tail.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace fylo::editor {

inline constexpr int kEditorLines = 67;
inline constexpr int kLastLine = kEditorLines - 1;
inline constexpr int kLineColumns = 80;
inline constexpr int kFieldNameColumns = 9;

inline constexpr std::uint8_t kEndOfTextMark = 5;
inline constexpr std::uint8_t kCursorMarker = 3;
inline constexpr std::uint8_t kParagraphMark = 17;  // how a hard line end shows on screen

// The longest text the editor gathers, without its NUL.
inline constexpr std::size_t kMaxEditedLength = 4798;
// Room for the whole text of a record while it is edited: every line full,
// the overflow tail, a block inserted and the field separators. A record may
// grow past what its file stores while it is edited; only a save holds it to
// that.
inline constexpr std::size_t kWorkTextSize = 16384;

struct Margins {
  int left = 0;
  int right = 78;
  bool operator==(const Margins&) const = default;
};

struct CursorPosition {
  int line = 0;
  int column = 0;
  bool operator==(const CursorPosition&) const = default;
};

struct EditorLine {
  std::array<std::uint8_t, kLineColumns> text{};
  char field_start = 'N';  // 'Y' on the first line of a field
  // 'Y' on the end-of-text line. The 5 in column 0 is what the screen shows;
  // this mark is what the code trusts, since a record may hold a byte 5 of
  // its own at the start of a line when the left margin is 0.
  char end_of_text = 'N';
  int left_margin = 0;
  int right_margin = 78;

  bool starts_field() const { return field_start == 'Y'; }
  bool is_end_of_text() const { return end_of_text == 'Y'; }
  // Text 0, no marks, the given margins.
  void clear(Margins m);
  // The column of the first soft or hard line end from the left margin up to
  // the right margin; -1 when there is none.
  int line_end() const;
};

class LineBuffer {
 public:
  EditorLine& operator[](int i) { return lines_[static_cast<std::size_t>(i)]; }
  const EditorLine& operator[](int i) const { return lines_[static_cast<std::size_t>(i)]; }

  // The margins the last layout put in effect; the editing uses them too.
  Margins margins;

  // Clears every line, gives it the margins, and empties the overflow tail.
  void clear(Margins m);
  // The end-of-text line's number, or kEditorLines when the buffer is full.
  int end_line() const;
  bool is_end_of_text(int i) const { return i >= 0 && i < kEditorLines && lines_[i].is_end_of_text(); }
  void mark_end_of_text(int i);

  // The text that lay beyond the 67th line when the record was laid out.
  // Gathering appends it after the lines, so a record too long for the buffer
  // keeps its end whatever is done to the lines shown.
  std::span<const std::uint8_t> overflow() const { return std::span(overflow_).first(overflow_length_); }
  void set_overflow(std::span<const std::uint8_t> tail);

 private:
  std::array<EditorLine, kEditorLines> lines_{};
  std::array<std::uint8_t, kWorkTextSize> overflow_{};
  std::size_t overflow_length_ = 0;
};

}  // namespace fylo::editor
