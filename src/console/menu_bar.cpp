// The menu bar on rows 23 and 24.
#include "console/menu_bar.h"

#include <array>

#include "console/case_fold.h"
#include "console/messages.h"

namespace fylo::console {
namespace {

// Runs a menu as a key loop: menu_bar draws the option text, then reads keys until one of them
// gives a nonzero result. The word offsets are worked out once, when Menu is made, and drawing,
// moving and matching letters all go by them. Menu keeps references to the console and the table,
// so both must outlive it.
constexpr int kMaxHighlight = 20;
constexpr int kExtended = 256;  // extended keys are normalised to 256 + scan code

struct WordStarts {
  std::array<int, kMaxMenuWords> start{};
  int count = 0;
};

// The first word is taken to start at offset 0, so the options must not begin with a blank; "Add
// Edit " gives 0 and 5. The count is therefore at least 1, which keeps the modulus in menu_bar
// from being zero.
WordStarts find_word_starts(std::string_view options) {
  WordStarts words;
  words.start[words.count++] = 0;
  for (std::size_t i = 1; i < options.size() && i < kColumns && words.count < kMaxMenuWords; ++i)
    if (options[i] != ' ' && options[i - 1] == ' ') words.start[words.count++] = static_cast<int>(i);
  return words;
}

class Menu {
 public:
  Menu(Console& con, const MenuTable& table, int column)
      : con_(con), table_(table), column_(column), words_(find_word_starts(table.options)) {}

  int words() const { return words_.count; }
  std::uint8_t letter(int k) const {
    return static_cast<std::uint8_t>(table_.options[static_cast<std::size_t>(words_.start[k])]);
  }

  void highlight(int k, std::uint8_t attr) {
    int pos = words_.start[k];
    int screen_column = column_ + pos;
    for (int n = 0; n < kMaxHighlight && pos < static_cast<int>(table_.options.size()) &&
                    table_.options[pos] != ' ' && screen_column < kColumns;
         ++n, ++pos, ++screen_column) {
      con_.set_cursor(kMessageRow, screen_column);
      con_.write_char_attr(1, static_cast<std::uint8_t>(table_.options[pos]), attr);
    }
    if (screen_column < kColumns) {
      con_.set_cursor(kMessageRow, screen_column);
      con_.write_char_attr(1, ' ', con_.colors.attr_normal);
    }
  }

  // A word without a description writes an empty text, whose padding still blanks the previous
  // word's description.
  void describe(int k) {
    const std::string_view text = static_cast<std::size_t>(k) < table_.descriptions.size()
                                      ? table_.descriptions[k]
                                      : std::string_view{};
    write_text(con_, kPromptRow, 0, con_.colors.attr_reverse, kColumns - 1, text);
  }

  void select(int k) {
    highlight(k, con_.colors.attr_reverse);
    describe(k);
  }

 private:
  Console& con_;
  const MenuTable& table_;
  int column_;
  WordStarts words_;
};

// A 0 announces an extended key, so a second read fetches its scan code. Adding 256 keeps it apart
// from plain characters: Up, 72, becomes 328 and cannot be taken for 'H'.
int normalise(Console& con, int k) {
  if (k == 0) return kExtended + con.get_key();
  if (k == key::kBackspace) return kExtended + key::kLeft;
  if (k == ' ') return kExtended + key::kRight;
  return ascii_upper(k);
}

}  // namespace

// initial_option counts from 0 and must not be negative; one past the last word falls back to 0.
int menu_bar(Console& con, const MenuTable& table, int initial_option, int /*row*/, int column) {
  const auto indicators_stay = con.show_lock_indicators(false);

  Menu menu(con, table, column);
  const auto draw = [&](int highlighted) {
    write_text(con, kMessageRow, column, con.colors.attr_normal, kColumns - 1, table.options);
    menu.select(highlighted);
  };
  int current = initial_option < menu.words() ? initial_option : 0;
  draw(current);

  int result = 0;
  while (result == 0) {
    con.hide_cursor();
    const int k = normalise(con, con.get_key());
    if (k == key::kEsc) {
      result = key::kEsc;
    } else if (k == key::kEnter) {
      result = menu.letter(current);
    } else if (k == kExtended + key::kF1 && table.help != nullptr) {
      table.help(con);
      draw(current);
    } else if (k == kExtended + key::kLeft || k == kExtended + key::kRight) {
      menu.highlight(current, con.colors.attr_normal);
      // Left adds one less than the word count instead of subtracting 1, so the remainder is never
      // negative: with 4 words, 0 goes to (0 + 3) % 4 = 3.
      const int step = k == kExtended + key::kLeft ? menu.words() - 1 : 1;
      current = (current + step) % menu.words();
      menu.select(current);
    } else {
      // Keys arrive here folded to upper case, so a word can be picked by typing only if it starts
      // with a capital or a character without case. A key that matches nothing leaves result at 0
      // and the loop goes on.
      for (int w = 0; w < menu.words(); ++w)
        if (menu.letter(w) == k) result = k;
    }
  }

  menu.highlight(current, con.colors.attr_normal);
  if (!con.menu_keeps_rows()) {
    con.scroll_window_up(Window{column, kMessageRow, kColumns - 1, kPromptRow}, 0,
                         con.colors.attr_normal);
  }
  return result;
}

}  // namespace fylo::console
