// The sort question.
#include "transfer/sort_question.h"

#include "console/messages.h"
#include "console/prompts.h"
#include "files/file_selection.h"
#include "transfer/field_list.h"

namespace fylo::transfer {
namespace {

using namespace fylo::console;

// Runs the sort question as three steps, each on the prompt row: whether to sort, the primary
// field, the secondary field. Esc goes back one step, and from the first step it leaves with 27. A
// file without fields is done after the first step; otherwise the field list stays on screen while
// the letters are asked and is cleared on the way out.
constexpr int kFieldListRow = 8;
constexpr int kAnswerColumn = 21;
// The primary prompt fills columns 0 to 27 and its answer follows, so the secondary prompt fits to
// the right on the same row.
constexpr int kSecondaryColumn = 38;

void clear_list_rows(Console& con) { clear_region(con, kFieldListRow, 0, kWorkAreaLastRow, kColumns - 1); }

// A field letter read at the cursor: its field number, or 27.
int ask_field_letter(Console& con, char last, char offered) {
  const int letter = ask_key_in_range(con, 'A', last, offered, 'U', 0, key::kEsc);
  // 'C' gives 3. Letters up to Z give at most 26, so a field number does not clash with 27 for
  // Esc.
  return letter == key::kEsc ? key::kEsc : letter - 'A' + 1;
}

enum class Step { kQuestion, kPrimary, kSecondary };

}  // namespace

int ask_sort_fields(Console& con, storage::CardFiles& files, int f, std::int32_t from, std::int32_t to, SortFields& fields) {
  const std::int64_t count = std::int64_t{to} - from + 1;
  if (count < 2) return 'N';
  const storage::FileSlot& slot = files.slot(f);
  const char last = last_field_letter(slot);
  Step step = Step::kQuestion;
  bool list_shown = false;
  for (;;) {
    switch (step) {
      case Step::kQuestion: {
        write_text(con, kPromptRow, 0, con.colors.attr_reverse, kColumns - 1, "Sort records? (Y/N)");
        con.set_cursor(kPromptRow, kAnswerColumn);
        const int answer = ask_yes_no_default(con, 'N', 'D', 1);
        if (answer != 'Y') {
          // The list is on screen here only after Esc from the primary field.
          if (list_shown) clear_list_rows(con);
          return answer;
        }
        // Checked only after Y, so a longer range can still go on unsorted by answering N.
        if (count > kSortLimit) {
          con.beep();
          clear_to_end_of_line(con, kPromptRow, 0);
          con.set_cursor(kPromptRow, 0);
          con.print_f("You can sort up to %ld records.  ", static_cast<long>(kSortLimit));
          wait_for_enter(con);
          continue;
        }
        if (slot.number_of_fields == 0) return 'Y';
        clear_list_rows(con);
        show_field_list(con, files, f, kFieldListRow);
        list_shown = true;
        step = Step::kPrimary;
        break;
      }
      case Step::kPrimary: {
        // Clearing the whole row also removes the secondary prompt when Esc came from there.
        clear_to_end_of_line(con, kPromptRow, 0);
        con.set_cursor(kPromptRow, 0);
        con.print_f("Primary sort field (A - %c): ", last);
        const int primary = ask_field_letter(con, last, 'A');
        if (primary == key::kEsc) {
          step = Step::kQuestion;
          break;
        }
        fields.primary = primary;
        step = Step::kSecondary;
        break;
      }
      case Step::kSecondary: {
        con.set_cursor(kPromptRow, kSecondaryColumn);
        con.print_f("Secondary sort field (A - %c): ", last);
        // The primary field's own letter is offered: with primary 3 that is 'C'.
        const int secondary = ask_field_letter(con, last, static_cast<char>('A' + fields.primary - 1));
        if (secondary == key::kEsc) {
          step = Step::kPrimary;
          break;
        }
        // Choosing the primary field again means no secondary field, so its text is not put into
        // the key twice.
        fields.secondary = secondary == fields.primary ? 0 : secondary;
        clear_list_rows(con);
        return 'Y';
      }
    }
  }
}

}  // namespace fylo::transfer
