// The application: owns every subsystem's state for one run, shows the main
// menu in a loop and hands each choice to the command that serves it.
#pragma once

#include <string>

#include "app/screen_settings.h"
#include "console/console.h"
#include "console/file_system.h"
#include "console/platform.h"
#include "dirs/dirs.h"
#include "editor/command_hooks.h"
#include "editor/editor_run.h"
#include "print/printing.h"
#include "refman/reference_manager.h"
#include "search/search_driver.h"
#include "search/search_state.h"
#include "storage/card_files.h"
#include "files/file_commands.h"

namespace fylo::app {

class Application {
 public:
  // directory: the directory Fylo starts in (relative names resolve there);
  // cache_directory: where the signature caches of the indexes are kept
  // (user_cache_directory(); none with an empty one).
  Application(console::Platform& platform, std::string directory, std::string cache_directory);

  // Runs until Quit, or until the platform ends the run; returns the exit code.
  int run();

  bool quit_confirmed() const { return quit_confirmed_; }
  console::Console& console() { return con_; }
  storage::CardFiles& files() { return files_; }
  editor::EditorRun& editor() { return editor_; }
  console::FileSystem& file_system() { return fs_; }
  // Where print and the Reference Manager install their hooks.
  editor::CommandHooks& hooks() { return hooks_; }
  print::Printing& printing() { return printing_; }

 private:
  void start_up();
  void main_loop();
  void edit_command();
  void search_command();
  void files_menu();
  void fields_command();
  void utilities_menu();
  bool quit_menu();
  void show_open_files();
  void close_all_files();

  console::Console con_;
  console::FileSystem fs_;
  storage::CardFiles files_;
  files::FileCommands file_commands_;
  dirs::DirectoryState directories_;
  // The editor's run-long state; the search lays found records out in its
  // line buffer and shares its current record number.
  editor::EditorRun editor_{con_};
  editor::CommandHooks hooks_;
  ScreenSettings screen_settings_;
  // The search: key lines, options and the output file for the whole run.
  search::SearchState search_state_;
  search::SearchDriver search_{files_, search_state_, editor_.context};
  // The printer settings, the current format and the ports, whose files are
  // in the start directory.
  print::Printing printing_{con_, files_, hooks_, fs_.current_directory()};
  // The chosen reference style, for the whole run.
  refman::ReferenceManager references_;
  bool quit_confirmed_ = false;
};

}  // namespace fylo::app
