// Utilities > Reference: the choice of a Reference Style File and of the
// style record in it.
#include "console/messages.h"
#include "console/prompts.h"
#include "editor/record_prompts.h"
#include "refman/reference_manager.h"
#include "storage/file_selection.h"

namespace fylo::refman {
namespace {

constexpr int kFileColumn = 6;
constexpr int kCurrentChoiceColumn = 20;
constexpr std::string_view kFileQuestion =
    "Enter number of Reference Style File.  0 turns off Reference Manager.";
constexpr std::string_view kStyleUnreadable = "Style record could not be read: style not changed.  ";

}  // namespace

void ReferenceManager::show_current_choice(storage::CardFiles& files) const {
  console::Console& con = files.console();
  con.set_cursor(console::kMessageRow, kCurrentChoiceColumn);
  con.print("(Current File: ");
  con.print(style_file_name_);
  con.print_f("  Record: %ld)", static_cast<long>(style_record_));
}

void ReferenceManager::turn_off() {
  on_ = 'N';
  style_file_ = 0;
}

void ReferenceManager::choose_reference_style(storage::CardFiles& files) {
  console::Console& con = files.console();
  for (;;) {
    console::show_message(con, "File: ");
    if (style_file_ != 0) show_current_choice(files);
    console::write_text(con, console::kPromptRow, 0, con.colors.attr_reverse, console::kColumns - 1,
                        kFileQuestion);
    con.set_cursor(console::kMessageRow, kFileColumn);
    const int f = storage::pick_open_file(files, true);
    if (f == storage::kEscape) break;
    if (f == 0) {
      turn_off();
      break;
    }
    std::int32_t unused_current = 0;  // the Form prompt always offers record 1
    const std::int32_t r = editor::prompt_record_number(files, f, editor::record_prompt::kForm, unused_current);
    if (r < 1) continue;
    if (files.read_record(f, r) < 0) {
      console::show_message(con, kStyleUnreadable);
      console::wait_for_enter_at(con, console::kPromptRow, 0, con.colors.attr_reverse);
      break;
    }
    use_style(files.record_buffer());
    style_file_ = f;
    style_file_name_ = files.slot(f).name();
    style_record_ = r;
    break;
  }
  console::clear_message_area(con);
}

}  // namespace fylo::refman
