// Start-up, the main menu loop and shutdown.
#include "app/application.h"

#include <unistd.h>

#include "app/menus.h"
#include "app/startup_script.h"
#include "app/title_screen.h"
#include "console/messages.h"
#include "console/prompts.h"
#include "editor/check_editable.h"
#include "editor/edit_command.h"
#include "files/file_selection.h"
#include "files/file_status.h"
#include "files/index_command.h"
#include "files/open_file_list.h"
#include "transfer/field_selection.h"
#include "transfer/records_command.h"

namespace fylo::app {

using namespace fylo::console;

// Runs one session from the title screen to the closing of the files: start_up prepares the screen
// and loads the start-up keys, then main_loop sends each menu letter to a command until Quit is
// confirmed. The commands share one console, one table of file slots and the editor's state, and
// the hooks filled in here let code that holds them reach printing and references without owning
// either. A RunEnded thrown inside a command unwinds to run, which closes the files on both ways
// out.
Application::Application(Platform& platform, std::string directory, std::string cache_directory)
    : con_(platform), fs_(std::move(directory)), file_commands_(con_, files_, fs_) {
  files_.use_signature_caches({std::move(cache_directory), {}});
  // hooks_ is declared after editor_, so the pointer is set here in the body. The lambdas below
  // capture this, so the Application must stay at one address while the hooks are in use.
  editor_.context.hooks = &hooks_;
  hooks_.format_reference = [this](int f) { references_.format_reference(files_, f, editor_.lines); };
  hooks_.formats_references = [this](int f) { return references_.formats(files_, f); };
  hooks_.print_record = [this](int f, std::span<const std::uint8_t> text) {
    printing_.print_edited_record(f, editor_.context.current_record, text);
  };
  hooks_.print_found_record = [this](int f, std::int32_t r, bool asked) {
    return asked ? printing_.print_single_record(f, r) : printing_.print_record(f, r);
  };
}

int Application::run() {
  try {
    start_up();
    main_loop();
  } catch (const RunEnded&) {
    // The terminal was closed or told to end, or a test's keys ran out:
    // the files are closed as Quit closes them.
  }
  // After a confirmed Quit, quit_menu has already closed the files; the is_open test in
  // close_all_files makes the second pass harmless.
  close_all_files();
  return 0;
}

void Application::start_up() {
  clear_screen(con_);
  con_.colors = Colors{};
  // The indicators keep their own copy of attr_reverse, so this must follow the colour change and
  // come before the title screen, whose key wait may draw them.
  con_.color_lock_indicators();
  show_title_screen(con_);
  clear_screen(con_);
  show_wait(con_, 1);
  con_.set_cursor(0, 0);
  const StartupScript startup = read_startup_script(fs_, ::geteuid());
  // Playback starts only after the title screen, so the key that dismisses the title comes from
  // the keyboard and the script's first key goes to what follows.
  if (startup.script) con_.start_playback(*startup.script);
  show_wait(con_, 0);
  // A refusal never comes together with a script, so no script key can answer this wait.
  if (!startup.not_played.empty()) {
    show_message(con_, startup.not_played);
    wait_for_enter_at(con_, kPromptRow, 0, con_.colors.attr_reverse);
    clear_message_area(con_);
  }
  show_open_files();
}

void Application::main_loop() {
  for (;;) {
    switch (menu_bar(con_, kMainMenu, 0, kMessageRow, 0)) {
      case 'E':
        edit_command();
        break;
      case 'S':
        search_command();
        break;
      case 'P':
        printing_.print_menu();
        break;
      case 'F':
        files_menu();
        break;
      case 'U':
        utilities_menu();
        break;
      case 'Q':
        if (quit_menu()) return;
        break;
      default:  // Esc shows the menu again
        break;
    }
  }
}

void Application::edit_command() {
  // 0 means that no file is open, a negative value that the user has to pick one; anything else is
  // the slot to edit.
  int f = files::only_open_file(files_);
  if (f == 0) {
    show_message(con_, "You must open a Fylo file before editing.");
    wait_for_enter_at(con_, kPromptRow, 0, con_.colors.attr_reverse);
    clear_message_area(con_);
    return;
  }
  if (f < 0) {
    show_message(con_, "File: ");
    write_text(con_, kPromptRow, 0, con_.colors.attr_reverse, kColumns - 1,
               "Enter number of file to be edited.");
    con_.set_cursor(kMessageRow, 6);
    f = files::pick_open_file(con_, files_, false);
    if (f == files::kEscape) return;
  }
  if (editor::check_editable(con_, files_.slot(f), f) < 0) return;
  editor::edit_records(editor_.context, files_, f);
  clear_work_area(con_);
  show_open_files();
}

// A search that prints its found records is one print job.
void Application::search_command() {
  printing_.begin_job();
  search_.search_files();
  printing_.end_job();
}

void Application::files_menu() {
  for (;;) {
    // The submenu comes back after each command; only Esc leads to the main menu.
    const int choice = menu_bar(con_, kFilesMenu, 0, kMessageRow, 0);
    if (choice == key::kEsc) return;
    switch (choice) {
      case 'O':
        file_commands_.open_files(-1);
        break;
      case 'C':
        file_commands_.close_file(6);
        break;
      case 'L':
        dirs::file_list(file_commands_, directories_);
        break;
      case 'D':
        dirs::directory_commands(con_, fs_, directories_);
        break;
      case 'I':
        files::index_file_command(file_commands_, -1);
        break;
      case 'M':
        files::load_index_to_memory(con_, files_);
        break;
      case 'S':
        files::show_file_status(con_, files_);
        break;
      case 'R':
        transfer::transfer_records(con_, files_, hooks_);
        break;
      case 'F':
        fields_command();
        break;
      default:  // every option of the menu is served above
        break;
    }
  }
}

void Application::fields_command() {
  const int f = files::only_open_file(files_);
  if (f == 0) {
    report_no_file_open(con_);
    return;
  }
  transfer::select_fields(con_, files_, f);
}

void Application::utilities_menu() {
  switch (menu_bar(con_, kUtilitiesMenu, 0, kMessageRow, 0)) {
    case 'S':
      screen_settings(con_, screen_settings_);
      // On Esc screen_settings returns with its dialog still displayed, so the screen is cleared
      // here for that case too.
      clear_screen(con_);
      show_open_files();
      break;
    case 'R':
      references_.choose_reference_style(con_, files_);
      break;
    default:
      break;
  }
}

bool Application::quit_menu() {
  if (menu_bar(con_, kQuitMenu, 0, kMessageRow, 0) != 'Y') return false;
  close_all_files();
  clear_screen(con_);
  con_.set_cursor(0, 0);
  // Stays false when the platform ends the run, so a caller can tell the two endings apart.
  quit_confirmed_ = true;
  return true;
}

void Application::show_open_files() { files::show_open_files(con_, files_); }

void Application::close_all_files() {
  for (int f = 0; f < storage::kFileSlots; ++f)
    if (files_.slot(f).is_open()) files_.reset_slot(f);
}

}  // namespace fylo::app
