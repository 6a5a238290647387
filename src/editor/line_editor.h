// The line editor: the editor's keys on the cursor's line alone. It reads
// keys (its own queued keys first), moves the cursor within the line, types
// and deletes, keeps to the rules of fixed-width, masked and numeric fields,
// and ends as soon as a key needs more than the one line, saying why. The
// key loop acts on that result.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <span>

#include "console/console.h"
#include "editor/record_editor.h"

namespace fylo::editor {

// Why the line editor ended. An extended key that it leaves to the key loop
// ends it with kExtended plus the key's scan code.
namespace line_result {
inline constexpr int kEnter = console::key::kEnter;
inline constexpr int kEscape = console::key::kEsc;
inline constexpr int kLeaveInsert = 69;
inline constexpr int kWrap = 79;    // the saved character did not fit at the limit
inline constexpr int kJoin = 83;    // Del took a line end away
inline constexpr int kExtended = 256;
inline constexpr int kNextField = kExtended + console::key::kF9;
inline constexpr int kSplit = 711;  // the saved character did not fit inside a full line
inline constexpr int kRedo = -1;    // queued keys go on from another line
inline constexpr int kMoved = 1000; // Left or Right while a re-layout is pending
}  // namespace line_result

// The short key sequences the line editor plays to itself (Backspace is
// Left and Del, Tab nine blanks): a stack, the last code pushed read first.
class KeyQueue {
 public:
  static constexpr std::size_t kCapacity = 9;

  bool empty() const { return size_ == 0; }
  // Queues the codes to be read in the order given (an extended key as 0
  // and its scan code).
  void queue(std::initializer_list<int> codes);
  int pop() { return codes_[--size_]; }

 private:
  std::array<int, kCapacity> codes_{};
  std::size_t size_ = 0;
};

// The pull-up test: true when line i ends softly, the next line continues
// the same field, and the first word of that line would fit in the room left
// at the end of line i.
bool next_word_fits(const LineBuffer& lines, int i);

class LineEditor {
 public:
  explicit LineEditor(RecordEditor& editor) : ed_(editor) {}

  // Edits the cursor's line until a key needs more than the line; returns a
  // line_result.
  int edit_line();
  // The typed character that did not fit on a full line (kWrap, kSplit).
  std::uint8_t saved_character() const { return saved_; }

 private:
  static constexpr int kGoOn = -2;
  static constexpr std::size_t kMaskPlaces = 12;
  static constexpr std::uint8_t kFieldEndMark = 174;
  static constexpr int kMaskColumn = 30;
  static constexpr int kMaskDisplayWidth = 16;

  int next_key();
  EditorLine& line() { return ed_.lines()[ed_.state().line]; }
  bool fields() const { return ed_.form().has_fields(); }
  // True when the line after the cursor's starts a field.
  bool next_line_starts_field();

  void start_line();
  // True when the cursor's line is the whole of its field.
  bool one_line_field();
  // The line's text from the left margin up to its line end.
  std::span<const std::uint8_t> line_text();
  bool holds_number();
  bool fits_mask();
  void apply_mask();
  void leave_line(int result);
  void rewrite_number();

  int handle_key(int key);
  int handle_extended(int scan);
  int enter();
  int insert_key();
  int delete_key();
  int backspace();
  int left();
  // Types k; kWrap or kSplit when it does not fit. Sets refused_ when a
  // field's rules turned it away.
  int type(std::uint8_t k);
  int type_inserting(std::uint8_t k);
  int type_overstriking(std::uint8_t k);
  int type_attribute(char& state, std::uint8_t on, std::uint8_t off);
  // Beeps and drops the character typed.
  int refuse();
  bool keeps_number(std::uint8_t k);
  void take_next_character();

  void show(int column);
  void show_range(int from, int to);
  void show_field_end_mark();
  void place();
  int clamp_in_field(int column) const;

  RecordEditor& ed_;
  KeyQueue queue_;
  std::uint8_t saved_ = 0;
  bool refused_ = false;

  // Set up each time the line editor starts on a line.
  const FieldDefinition* field_ = nullptr;
  int left_ = 0;
  int right_ = 0;
  int line_end_ = 0;
  int width_ = 0;  // a fixed width, 0 for none
  int limit_ = 0;  // where typing stops
  bool masked_ = false;
  bool numeric_ = false;
  std::array<std::uint8_t, kMaskPlaces> mask_{};
  char remembered_mode_ = mode::kInsert;
  bool mode_forced_ = false;
};

}  // namespace fylo::editor
