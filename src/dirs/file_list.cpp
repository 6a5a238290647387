// Files > List: the pattern screen, the pages of matching files, and the bar
// that opens or erases the file under it. The names live in the listing, not
// only on the screen, so that the bar acts on a file's full name however
// the screen had to cut it.
#include <array>
#include <vector>

#include "console/case_fold.h"
#include "console/cp437.h"
#include "console/file_pattern.h"
#include "console/input_field.h"
#include "console/messages.h"
#include "console/prompts.h"
#include "dirs/dirs.h"
#include "dirs/list_cells.h"
#include "files/open_file_list.h"

namespace fylo::dirs {
namespace {

using namespace fylo::console;

constexpr int kHeadRow = 8;
constexpr int kFirstRow = 9;
constexpr int kPageRows = 11;  // rows 9-19
constexpr int kMoreRow = 22;
constexpr int kLineLastRow = 21;
constexpr int kLineColumn = 39;
constexpr int kFreeColumn = 64;
constexpr std::size_t kFreeWidth = 10;  // the columns after "Free: "
constexpr int kPatternLastIndex = 60;
constexpr std::string_view kPresetPattern = "*.fyl";
constexpr std::string_view kVerticalLine = "\xB3";
constexpr std::size_t kEraseNameRoom = 65;  // what row 23 leaves beside the question
constexpr int kNoEntry = -1;

// Only ASCII: the other bytes of a name on disk are UTF-8, not code page 437.
std::string upper_cased(std::string_view text) {
  std::string upper(text);
  for (char& c : upper) c = static_cast<char>(ascii_upper(static_cast<unsigned char>(c)));
  return upper;
}

class FileList {
 public:
  FileList(files::FileCommands& commands, const DirectoryState& state)
      : con_(commands.console()),
        files_(commands.files()),
        commands_(commands),
        fs_(commands.file_system()),
        state_(state) {}

  void run() {
    for (;;) {
      clear_region(con_, kHeadRow, 0, kMoreRow, kColumns - 1);
      show_head();
      std::array<char, kPatternLastIndex + 3> typed{};
      const int k = ask_pattern(typed);
      if (k == key::kEsc) break;
      kind_ = k == key::kF10 ? kExtendedList : kShortList;
      const std::string pattern(typed.data());
      typed_directory_ = std::string(split_pattern(pattern).directory);
      show_free_space();
      listing_ = fs_.list(pattern);
      if (listing_.entries.empty()) {
        clear_to_end_of_line(con_, kPromptRow, 0);
        con_.set_cursor(kPromptRow, 0);
        con_.print("No matching files found.  ");
        wait_for_enter(con_);
        continue;
      }
      next_ = 0;
      more_ = false;
      list_page();
      use_bar();
      break;
    }
    clear_region(con_, kHeadRow, 0, kMoreRow, kColumns - 1);
  }

 private:
  void show_head() {
    con_.set_cursor(kHeadRow, 0);
    if (state_.current_text.empty()) {
      con_.print("Drive: C");
    } else {
      con_.print("Dir: ");
      con_.print(state_.current_text);
    }
  }

  int ask_pattern(std::span<char> typed) {
    clear_message_area(con_);
    con_.set_cursor(kPromptRow, 0);
    con_.print("Type pattern for file.  Press <Enter> for file list, <F10> for extended list");
    con_.set_cursor(kMessageRow, 0);
    con_.print("List:  ");
    std::copy(kPresetPattern.begin(), kPresetPattern.end(), typed.begin());
    return input_field(con_, kPatternLastIndex, "EM T456789D", typed);
  }

  // The free space of the file system the pattern's directory lies on.
  void show_free_space() {
    const std::int64_t free = fs_.free_bytes(typed_directory_);
    if (free >= 0) {
      con_.set_cursor(kHeadRow, kFreeColumn);
      con_.print("Free: ");
      con_.print(fit_figure(free, kFreeWidth));
    }
    con_.set_cursor(kFirstRow, 0);
  }

  // Lists the entries from next_ on rows 9-19; an empty page after the last.
  void list_page() {
    const std::size_t cells = static_cast<std::size_t>(kPageRows * kind_.columns);
    page_.assign(cells, kNoEntry);
    rows_ = 1;
    for (std::size_t cell = 0; cell < cells && next_ < listing_.entries.size(); ++cell, ++next_) {
      page_[cell] = static_cast<int>(next_);
      const int row = static_cast<int>(cell) / kind_.columns;
      // Written as cells, not printed: a Linux name may hold a line feed or
      // a backspace, which must show as characters, not move the cursor.
      write_cells_of(kFirstRow + row, cell_column(static_cast<int>(cell)),
                     cell_text(listing_.entries[next_], kind_), con_.colors.attr_text);
      rows_ = row + 1;
    }
    if (page_.back() != kNoEntry && next_ < listing_.entries.size()) {
      more_ = true;
      write_text(con_, kMoreRow, 0, con_.colors.attr_normal, kColumns - 2,
                 "More files!  Press <PgDn> for next page.");
    }
    if (kind_.extended)
      for (int row = kFirstRow; row <= kLineLastRow; ++row)
        write_text(con_, row, kLineColumn, con_.colors.attr_normal, kLineColumn, kVerticalLine);
    bar_row_ = bar_column_ = 0;
  }

  // Text at (row, column), no further; returns the column after it.
  int write_cells_of(int row, int column, std::string_view text, std::uint8_t attr) {
    return write_text(con_, row, column, attr, column + static_cast<int>(text.size()) - 1, text);
  }

  int cell_column(int cell) const { return (cell % kind_.columns) * kind_.cell_width; }
  int bar_cell() const { return bar_row_ * kind_.columns + bar_column_; }

  void color_bar(std::uint8_t attr) {
    recolor_cells(con_, kFirstRow + bar_row_, bar_column_ * kind_.cell_width, kind_.cell_width - 1,
                  attr);
  }

  void use_bar() {
    for (;;) {
      clear_message_area(con_);
      write_text(con_, kPromptRow, 0, con_.colors.attr_reverse, kColumns - 1,
                 "Position cursor bar: Press O to open a file; E to erase a file");
      color_bar(con_.colors.attr_reverse);
      const int k = read_bar_key();
      if (k == key::kEsc) {
        color_bar(con_.colors.attr_normal);
        return;
      }
      if (k == 'O') open_entry();
      if (k == 'E') erase_entry();
    }
  }

  // Moves the bar and turns the pages until O, E or Esc.
  int read_bar_key() {
    for (;;) {
      con_.hide_cursor();
      const int k = ascii_upper(con_.get_key());
      if (k == 'O' || k == 'E' || k == key::kEsc) return k;
      if (k != 0) continue;  // Enter and the other keys do nothing here
      const int scan = con_.get_key();
      if (scan == key::kPgDn && !more_) continue;
      color_bar(con_.colors.attr_normal);
      switch (scan) {
        case key::kDown:
          bar_row_ = (bar_row_ + 1) % rows_;
          break;
        case key::kUp:
          bar_row_ = (bar_row_ + rows_ - 1) % rows_;
          break;
        case key::kRight:
          bar_column_ = (bar_column_ + 1) % kind_.columns;
          break;
        case key::kLeft:
          bar_column_ = (bar_column_ + kind_.columns - 1) % kind_.columns;
          break;
        case key::kPgDn:
          clear_region(con_, kFirstRow, 0, kMoreRow, kColumns - 1);
          list_page();
          break;
        default:
          break;
      }
      color_bar(con_.colors.attr_reverse);
    }
  }

  const DirectoryEntry* entry_under_bar() const {
    const int index = page_[static_cast<std::size_t>(bar_cell())];
    return index == kNoEntry ? nullptr : &listing_.entries[static_cast<std::size_t>(index)];
  }

  std::string path_of(const DirectoryEntry& entry) const {
    return listing_.directory + (listing_.directory == "/" ? "" : "/") + entry.name;
  }

  // The name to open: as the user would type it (upper-cased, with the
  // pattern's directory) when that finds this very file, else its full path.
  std::string name_to_open(const DirectoryEntry& entry) const {
    const std::string path = path_of(entry);
    std::string typed = upper_cased(typed_directory_ + entry.name);
    return fs_.resolve(typed) == path ? typed : path;
  }

  void open_entry() {
    int slot = 0;
    for (int f = storage::kFirstUserFile; f <= storage::kLastUserFile && slot == 0; ++f)
      if (!files_.slot(f).is_open()) slot = f;
    if (slot == 0) {
      clear_message_area(con_);
      con_.set_cursor(kPromptRow, 0);
      con_.print("Maximum number of files already opened!  ");
      wait_for_enter(con_);
      return;
    }
    const DirectoryEntry* entry = entry_under_bar();
    if (!entry) {
      con_.beep();
      return;
    }
    storage::NameBuffer& buffer = commands_.name_buffer();
    buffer.name = name_to_open(*entry);
    // The listed name, not the one typed last at Files Open, decides whether
    // the file has an index and field definitions.
    buffer.kind = storage::extension_kind(upper_cased(buffer.name));
    commands_.open_files(slot);
    files::show_open_files(con_, files_);
  }

  // True when a slot has this very file open, by whatever name.
  bool open_in_fylo(const std::string& path) {
    const auto status = link_status(path);
    if (!status) return false;
    for (int f = 0; f < storage::kFileSlots; ++f) {
      const storage::FileSlot& slot = files_.slot(f);
      if (slot.source.id() == status->id || slot.index.id() == status->id) return true;
    }
    return false;
  }

  void erase_entry() {
    const DirectoryEntry* entry = entry_under_bar();
    if (!entry) {
      con_.beep();
      return;
    }
    clear_message_area(con_);
    const std::string question =
        "Erase: " + fit_name(utf8_to_cp437(entry->name), kEraseNameRoom) + " (y/n) ";
    con_.set_cursor(kMessageRow, write_cells_of(kMessageRow, 0, question, con_.colors.attr_normal));
    const int answer = ask_yes_no(con_);
    con_.put_char(static_cast<std::uint8_t>(answer));
    if (answer == 'N') return;
    const std::string path = path_of(*entry);
    if (open_in_fylo(path)) {
      const int end = write_text(con_, kPromptRow, 0, con_.colors.attr_reverse, kColumns - 1,
                                 "File currently open!  It must first be Closed.");
      con_.beep();
      // After the whole message: from column 22 the wait would hide its second half.
      wait_for_enter_at(con_, kPromptRow, end + 2, con_.colors.attr_reverse);
      return;
    }
    con_.set_cursor(kFirstRow, 0);
    if (remove_regular_file(path) != 0) {
      write_text(con_, kPromptRow, 0, con_.colors.attr_reverse, kColumns - 1,
                 "Unable to erase file!  ");
      wait_for_enter_at(con_, kPromptRow, 24, con_.colors.attr_reverse);
      return;
    }
    const int column = bar_column_ * kind_.cell_width;
    write_text(con_, kFirstRow + bar_row_, column, con_.colors.attr_normal,
               column + kind_.cell_width - 2, " ");
    page_[static_cast<std::size_t>(bar_cell())] = kNoEntry;
  }

  Console& con_;
  storage::CardFiles& files_;
  files::FileCommands& commands_;
  const FileSystem& fs_;
  const DirectoryState& state_;

  ListKind kind_ = kShortList;
  DirectoryListing listing_;
  std::string typed_directory_;  // the pattern's drive and directories, as typed
  std::size_t next_ = 0;         // the entry the next page begins with
  std::vector<int> page_;        // the entry in each cell of the page, or kNoEntry
  int rows_ = 1;                 // the rows the bar moves over
  bool more_ = false;            // once a full page had a file after it
  int bar_row_ = 0;
  int bar_column_ = 0;
};

}  // namespace

void file_list(files::FileCommands& commands, const DirectoryState& state) {
  FileList(commands, state).run();
}

}  // namespace fylo::dirs
