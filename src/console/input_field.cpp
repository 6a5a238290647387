// The single-line field editor and the ranged number entry on top of it.
#include "console/input_field.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>

namespace fylo::console {
namespace {

// Positions in a field descriptor.
constexpr std::size_t kStartMode = 0;
constexpr std::size_t kFieldType = 3;
// Scan codes that end the entry start at this position and run to the end of the descriptor; a
// shorter descriptor has none.
constexpr std::size_t kTerminators = 10;

// Edits buf_ in place and draws each change at once. Between keys buf_[n_] is NUL, n_ is at most
// last_ + 1, and idx_ passes neither n_ nor last_. An object serves one entry, since first_key_
// and insert_ are not reset.
class FieldEditor {
 public:
  FieldEditor(Console& con, int last, std::string_view descriptor, std::span<char> buffer)
      : con_(con), last_(last), descriptor_(descriptor), buf_(buffer) {
    // The field begins wherever the cursor stands now, so the caller must place it first.
    con.get_cursor(row_, column_);
    mode_ = descriptor.size() > kStartMode ? descriptor[kStartMode] : 'O';
    numeric_ = descriptor.size() > kFieldType && descriptor[kFieldType] == 'N';
  }

  int run() {
    if (mode_ == 'N') std::fill_n(buf_.begin(), last_ + 1, '\0');
    n_ = 0;
    while (n_ <= last_ && buf_[n_] != '\0') {
      show(n_, static_cast<std::uint8_t>(buf_[n_]));
      ++n_;
    }
    // Ends a full field too, so that the moves in Del and Backspace always bring a NUL along.
    buf_[last_ + 1] = '\0';
    place_cursor();

    int ended = 0;
    while (ended == 0) {
      const int k = con_.get_key();
      if (k == key::kEnter || k == key::kEsc) {
        ended = k;
      } else if (k == 0) {
        // A key without a character arrives as 0, then its scan code.
        ended = extended(con_.get_key());
      } else if (k == key::kBackspace) {
        backspace();
      } else if (k >= 32) {
        type(static_cast<char>(k));
      }  // Tab and other control codes are ignored
    }
    if (numeric_) right_justify();
    return ended;
  }

 private:
  void show(int index, std::uint8_t ch) {
    con_.set_cursor(row_, column_ + index);
    con_.write_char(1, ch);
  }
  void place_cursor() { con_.set_cursor(row_, column_ + idx_); }
  void redraw_from(int index) {
    for (int i = index; i < n_; ++i) show(i, static_cast<std::uint8_t>(buf_[i]));
  }

  // Returns the scan code when the key ends the entry, else 0.
  int extended(int scan) {
    switch (scan) {
      case key::kLeft:
        if (idx_ > 0) {
          --idx_;
          insert_ = false;
        }
        break;
      case key::kRight:
        // The cell just after the text is reachable, for appending, but never one beyond last_.
        if (idx_ < n_ && idx_ < last_) ++idx_;
        insert_ = false;
        break;
      case key::kEnd:
        // A full field has n = last + 1; the cursor still stays on the last cell.
        idx_ = std::min(n_, last_);
        insert_ = false;
        break;
      case key::kHome:
        idx_ = 0;
        insert_ = false;
        break;
      case key::kIns:
        insert_ = !insert_;
        break;
      case key::kDel:
        insert_ = false;
        if (idx_ < n_) {
          // The count takes in the closing NUL; the old last cell is then blanked on screen.
          std::memmove(&buf_[idx_], &buf_[idx_ + 1], static_cast<std::size_t>(n_ - idx_));
          redraw_from(idx_);
          show(n_ - 1, ' ');
          --n_;
        }
        break;
      default:
        if (descriptor_.size() > kTerminators &&
            descriptor_.substr(kTerminators).find(static_cast<char>(scan)) != std::string_view::npos)
          return scan;
    }
    place_cursor();
    return 0;
  }

  void backspace() {
    if (idx_ == 0) return;
    insert_ = false;
    // In a full field the cursor rests on the last character, not after it, so that character goes
    // and the cursor stays.
    if (idx_ == last_ && n_ > last_) {
      buf_[last_] = '\0';
      --n_;
      show(last_, ' ');
    } else {
      --idx_;
      std::memmove(&buf_[idx_], &buf_[idx_ + 1], static_cast<std::size_t>(n_ - idx_));
      redraw_from(idx_);
      show(n_ - 1, ' ');
      --n_;
    }
    place_cursor();
  }

  void type(char ch) {
    // A refused key returns before the clearing below, so the old value survives it.
    if (numeric_ && ch != ' ' && (ch < '0' || ch > '9')) {
      con_.beep();
      return;
    }
    // The first accepted character replaces the old text. Moving or deleting beforehand does not
    // change that, as only typing resets first_key_.
    if ((numeric_ || mode_ == 'E') && first_key_) {
      for (int i = 0; i <= last_; ++i) show(i, ' ');
      std::fill_n(buf_.begin(), last_ + 1, ' ');
      buf_[0] = '\0';
      idx_ = n_ = 0;
    }
    first_key_ = false;
    if (insert_) {
      // Inserting stops at last_ characters, one fewer than overtyping can fill.
      if (n_ >= last_) {
        con_.beep();
        return;
      }
      std::memmove(&buf_[idx_ + 1], &buf_[idx_], static_cast<std::size_t>(n_ - idx_));
      buf_[idx_] = ch;
      ++n_;
      buf_[n_] = '\0';
      redraw_from(idx_);
      ++idx_;
    } else {
      show(idx_, static_cast<std::uint8_t>(ch));
      // Overtyping lengthens the text only when it lands on the NUL.
      const bool at_end = buf_[idx_] == '\0';
      buf_[idx_] = ch;
      if (at_end) {
        buf_[idx_ + 1] = '\0';
        ++n_;
      }
      if (idx_ < last_) ++idx_;
    }
    place_cursor();
  }

  // Moves the text to the field's right end in the buffer only, not on screen. With last_ = 6,
  // "42" has end = 1 and shift = 5, giving five spaces and "42". Blank text is left as it is.
  void right_justify() {
    int end = -1;
    for (int i = 0; i <= last_ && buf_[i] != '\0'; ++i)
      if (buf_[i] != ' ') end = i;
    if (end < 0 || end == last_) return;
    const int shift = last_ - end;
    std::memmove(&buf_[shift], &buf_[0], static_cast<std::size_t>(end + 1));
    std::fill_n(buf_.begin(), shift, ' ');
    buf_[last_ + 1] = '\0';
  }

  Console& con_;
  int last_;
  std::string_view descriptor_;
  std::span<char> buf_;
  int row_ = 0, column_ = 0;
  char mode_ = 'O';
  bool numeric_ = false;
  int idx_ = 0, n_ = 0;
  bool insert_ = false;
  bool first_key_ = true;
};

}  // namespace

int input_field(Console& con, int last_index, std::string_view descriptor, std::span<char> buffer) {
  // The buffer needs last_index + 1 characters and a NUL; a smaller one is reported as Esc,
  // untouched.
  if (last_index < 0 || buffer.size() < static_cast<std::size_t>(last_index) + 2) return key::kEsc;
  return FieldEditor(con, last_index, descriptor, buffer).run();
}

// Asks until the number lies within lowest to highest, both included. Esc leaves result unchanged;
// otherwise the ending key is returned.
int input_number(Console& con, std::int32_t& result, std::int32_t current, std::int32_t lowest,
                 std::int32_t highest) {
  constexpr int kLast = 6;
  int row, column;
  con.get_cursor(row, column);
  for (;;) {
    std::array<char, 10> text{};
    std::snprintf(text.data(), text.size(), "%d", current);
    con.set_cursor(row, column);
    con.print("        ");
    con.set_cursor(row, column);
    con.print(text.data());
    con.set_cursor(row, column);
    // N at position 3 admits digits and spaces only, and H, P, = and D from position 10 let scan
    // codes 72, 80, 61 and 68 end the entry.
    const int k = input_field(con, kLast, "OM N456789HP=D", text);
    if (k == key::kEsc) return key::kEsc;
    int value = 0;
    // An empty or blank field converts nothing, so it beeps and starts again from current, like a
    // number out of range.
    if (std::sscanf(text.data(), "%d", &value) == 1 && value >= lowest && value <= highest) {
      result = value;
      return k;
    }
    con.beep();
  }
}

}  // namespace fylo::console
