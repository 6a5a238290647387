// Key waits and one-key answers.
#include "console/prompts.h"

#include "console/case_fold.h"
#include "console/messages.h"

namespace fylo::console {
namespace {

// Reads a key; for an extended key the scan code that follows is read too
// and discarded. Returns the first byte (0 for an extended key).
int read_key_discarding_scan(Console& con) {
  const int k = con.get_key();
  if (k == 0) con.get_key();
  return k;
}

}  // namespace

void wait_for_enter(Console& con) {
  con.print(kPressEnter);
  con.hide_cursor();
  while (read_key_discarding_scan(con) != key::kEnter) {
  }
}

void wait_for_enter_at(Console& con, int row, int column, std::uint8_t attr) {
  write_text(con, row, column, attr, kColumns - 1, kPressEnter);
  con.hide_cursor();
  // A bare read: the scan code of an extended key is a key of its own here,
  // and 13 is no scan code that a PC keyboard sends.
  while (con.get_key() != key::kEnter) {
  }
}

void wait_for_any_key_at(Console& con, int row, int column, std::uint8_t attr) {
  write_text(con, row, column, attr, kColumns - 1, kPressAnyKey);
  con.hide_cursor();
  read_key_discarding_scan(con);
}

int ask_yes_no(Console& con) {
  for (;;) {
    const int k = ascii_upper(read_key_discarding_scan(con));
    if (k == 'Y' || k == 'N') return k;
  }
}

int ask_yes_no_default(Console& con, int default_answer, int echo, int esc_allowed) {
  int k;
  for (;;) {
    k = con.get_key();
    if (k == key::kEsc && esc_allowed > 0) return key::kEsc;
    if (k == 0) {
      con.get_key();
      continue;
    }
    k = ascii_upper(k);
    if (k == 'Y' || k == 'N' || k == key::kEnter) break;
  }
  if (k == key::kEnter) k = default_answer;
  if (echo == 'D') con.put_char(static_cast<std::uint8_t>(k));
  return k;
}

int ask_yes_no_field(Console& con, char& answer, char current) {
  int k;
  for (;;) {
    k = con.get_key();
    if (k == key::kEsc) return key::kEsc;
    if (k == 0) k = con.get_key();
    k = ascii_upper(k);
    if (k == 'Y' || k == 'N' || k == key::kEnter || k == 'D' || k == 'H' || k == 'P') break;
  }
  int result = key::kEnter;
  if (k == 'Y' || k == 'N') {
    answer = static_cast<char>(k);
  } else {
    answer = current;
    result = k == 'D' ? key::kF10 : k == 'H' ? key::kUp : k == 'P' ? key::kDown : key::kEnter;
  }
  con.put_char(static_cast<std::uint8_t>(answer));
  return result;
}

int ask_key_in_range(Console& con, int lowest, int highest, int default_char, int fold,
                     int subtract, int esc_value) {
  if (default_char != 0) con.write_char(1, static_cast<std::uint8_t>(default_char));
  for (;;) {
    int k = con.get_key();
    if (k == 0) {
      con.get_key();
      con.beep();
      continue;
    }
    if (k == key::kEnter && default_char != 0) k = default_char;
    if (k == key::kEsc) return esc_value;
    if (fold == 'U') k = ascii_upper(k);
    if (fold == 'L') k = ascii_lower(k);
    if (k < lowest || k > highest) {
      con.beep();
      continue;
    }
    con.write_char(1, static_cast<std::uint8_t>(k));
    return k - subtract;
  }
}

}  // namespace fylo::console
