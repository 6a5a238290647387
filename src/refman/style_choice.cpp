// Utilities > Reference: the choice of a Reference Style File and of the
// style record in it.
#include "console/messages.h"
#include "editor/record_prompts.h"
#include "files/file_selection.h"
#include "files/show_failure.h"
#include "refman/reference_manager.h"

namespace fylo::refman {
namespace {

constexpr int kFileColumn = 6;
constexpr int kCurrentChoiceColumn = 20;
constexpr std::string_view kFileQuestion =
    "Enter number of Reference Style File.  0 turns off Reference Manager.";

}  // namespace

void ReferenceManager::show_current_choice(console::Console& con) const {
  con.set_cursor(console::kMessageRow, kCurrentChoiceColumn);
  con.print("(Current File: ");
  con.print(style_file_name_);
  con.print_f("  Record: %ld)", static_cast<long>(style_record_));
}

void ReferenceManager::turn_off() {
  on_ = 'N';
  style_file_ = 0;
}

void ReferenceManager::choose_reference_style(console::Console& con, storage::CardFiles& files) {
  for (;;) {
    console::show_message(con, "File: ");
    if (style_file_ != 0) show_current_choice(con);
    console::write_text(con, console::kPromptRow, 0, con.colors.attr_reverse, console::kColumns - 1,
                        kFileQuestion);
    con.set_cursor(console::kMessageRow, kFileColumn);
    const int f = files::pick_open_file(con, files, true);
    if (f == files::kEscape) break;
    if (f == 0) {
      turn_off();
      break;
    }
    std::int32_t unused_current = 0;  // the Form prompt always offers record 1
    const std::int32_t r = editor::prompt_record_number(con, files, f, editor::record_prompt::kForm, unused_current);
    if (r < 1) continue;
    // A record that cannot be read leaves the choice as it was; a number the
    // index has no record for is an empty style.
    if (const storage::ReadResult read = files.read_record(f, r); !read.ok()) {
      if (read.status.kind() != storage::Failure::kNoRecord) {
        files::show_failure(con, read.status);
        break;
      }
      files.record_buffer()[0] = storage::kTextEnd;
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
