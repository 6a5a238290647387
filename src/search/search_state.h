// What the search keeps for the whole run: the key lines, the options that
// decide how found records are shown and where they go, and whether the
// pass under way searches or browses. The application owns one of these.
#pragma once

#include "editor/found_record.h"
#include "search/search_keys.h"

namespace fylo::search {

// The found-record display shows a page or a top line as this option says.
namespace display = editor::display_form;

namespace output_to {
inline constexpr char kScreen = 'S';
inline constexpr char kPrinter = 'P';
inline constexpr char kFile = 'F';
inline constexpr char kAll = 'A';
}  // namespace output_to

namespace search_mode {
inline constexpr char kManual = 'M';
inline constexpr char kAutomatic = 'A';
}  // namespace search_mode

namespace pass_kind {
inline constexpr char kSearch = 'S';
inline constexpr char kBrowse = 'B';
}  // namespace pass_kind

struct SearchOptions {
  char display = display::kPage;
  // The file number of the output file; 0 (or below) for none. It names a
  // slot, not a file: another file opened under the number receives records.
  int output_file = 0;
  char output = output_to::kScreen;
  char count = 'Y';
  char mode = search_mode::kManual;

  bool sends_to_printer() const { return output == output_to::kPrinter || output == output_to::kAll; }
  bool sends_to_file() const { return output == output_to::kFile || output == output_to::kAll; }
};

struct SearchState {
  SearchKeys keys;
  SearchOptions options;
  char search_or_browse = pass_kind::kSearch;

  bool browsing() const { return search_or_browse == pass_kind::kBrowse; }
};

}  // namespace fylo::search
