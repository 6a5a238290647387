// Files Open: names asked one after the other, each file put into a free
// slot with its index file and its field definitions.
#include <algorithm>

#include "console/case_fold.h"
#include "console/input_field.h"
#include "console/messages.h"
#include "console/prompts.h"
#include "files/card_file.h"
#include "files/file_commands.h"
#include "files/files_messages.h"
#include "files/show_failure.h"
#include "files/file_selection.h"
#include "files/open_file_list.h"
#include "storage/source_header_format.h"

namespace fylo::files {

using namespace fylo::storage;
namespace {

using namespace fylo::console;

// Takes a file from a typed name to an open slot, and empties a slot again. The name travels in
// name_, which ask_file_name fills, or which the caller has filled when it passes a slot of its
// own. open_files then clears the slot, opens the source file, offers the build dialog if that
// fails, and lets finish_open do the rest, calling back for notices and the foreign format.
// Without a slot from the caller it goes on asking for names until Esc or until the slots are
// full.
constexpr int kNameLastIndex = static_cast<int>(kTypedNameLength) - 1;
constexpr std::size_t kSlotNameKept = 23;
constexpr int kFileOpenRow = 9;

// Zeroes everything after the prefix before copying, so no tail of a longer old name remains. The
// copy is cut to the shortest of the name, kept and kFileNameKept; an empty name with kept 0 just
// blanks it.
void set_slot_name(FileSlot& slot, std::string_view name, std::size_t kept) {
  std::fill(slot.file_name.begin() + kFileNamePrefix, slot.file_name.end(), '\0');
  std::copy_n(name.begin(), std::min({name.size(), kept, kFileNameKept}),
              slot.file_name.begin() + kFileNamePrefix);
}


}  // namespace

int FileCommands::ask_file_name(int a) {
  // A slot chosen by the caller needs no question: the name is already in name_ and is only copied
  // to the slot.
  if (CardFiles::valid_slot(a)) {
    set_slot_name(files_.slot(a), name_.name, kSlotNameKept);
    return a;
  }
  Console& con = con_;
  for (;;) {
    name_.name.clear();
    int s = 0;
    // Takes the lowest closed slot; s doubles as the stop condition, with 0 meaning none found.
    for (int k = kFirstUserFile; k <= kLastUserFile && s == 0; ++k)
      if (!files_.slot(k).is_open()) s = k;
    if (s == 0) {
      show_message(con, "There are no empty file slots.  First close a file.");
      wait_for_enter_at(con, kPromptRow, 0, con.colors.attr_reverse);
      return kEscape;
    }
    show_message(con, "File:");
    con.set_cursor(kPromptRow, 0);
    con.print("Enter name of file to open and press <Enter>; Press <Esc> to quit.");
    con.set_cursor(kMessageRow, 6);
    std::array<char, kNameBufferSize> typed{};
    const int k = input_field(con, kNameLastIndex, "NM T456789", typed);
    std::string name(typed.data());
    if (k == kEscape || name.empty()) return kEscape;
    for (char& c : name) c = static_cast<char>(console::text_upper(static_cast<std::uint8_t>(c)));

    // The kind describes the name as typed and is kept with it, even when the name is changed
    // below.
    name_.kind = extension_kind(name);
    switch (name_.kind) {
      case ExtensionKind::kNone:
        // A name that fills the field leaves no room for an extension.
        if (name.size() >= kTypedNameLength) continue;
        name = set_extension(name, kSourceExtension, name_.kind);
        break;
      // A final dot asks for a name without an extension: the dot is dropped and the source
      // extension is not added.
      case ExtensionKind::kEndedWithDot:
        name.pop_back();
        break;
      default:
        break;
    }
    if (!has_base_name(name)) {
      show_message(con, message::kNoBaseName);
      wait_for_enter(con);
      continue;
    }
    name_.name = name;
    set_slot_name(files_.slot(s), name, kSlotNameKept);
    return s;
  }
}

int FileCommands::ask_foreign_format(int f) {
  Console& con = con_;
  FileSlot& slot = files_.slot(f);
  for (;;) {
    clear_to_end_of_line(con, kPromptRow, 0);
    con.set_cursor(kPromptRow, 0);
    con.print("File type:  1.ASCII    2.WordStar    3.WordPerfect   ");
    int type = 0;
    while (type == 0) {
      const int k = con.get_key();
      if (k == kEscape) return kEscape;
      // A zero is followed by a second code for the same key, which must be read too or it would
      // be taken for the next answer.
      if (k == 0) {
        con.get_key();
      } else if (k >= '1' && k <= '3') {
        con.put_char(static_cast<std::uint8_t>(k));
        // Turns the key code into the file type: '1' is 49 and gives 11, '2' gives 12 and '3'
        // gives 13.
        type = k - 38;
      }
    }
    for (;;) {
      clear_to_end_of_line(con, kPromptRow, 0);
      con.set_cursor(kPromptRow, 0);
      con.print("Record delimiter: 1.<CR><CR>  2.<CR>  3.Form Feed  4. Special character ");
      const int k = con.get_key();
      if (k == kEscape) break;  // back to the file type
      if (k == 0) {
        con.get_key();
        continue;
      }
      std::array<int, 2> delimiter{};
      if (k == '1') {
        delimiter = {13, 13};
      } else if (k == '2') {
        delimiter = {13, 0};
      } else if (k == '3') {
        delimiter = {12, 0};
      } else if (k == '4') {
        clear_to_end_of_line(con, kPromptRow, 0);
        con.set_cursor(kPromptRow, 0);
        con.print("Enter record delimiter character: ");
        const int c = con.get_key();
        if (c == 0) con.get_key();
        // Codes outside 32 to 127 lead back to the delimiter question. Esc does so too, and does
        // not leave the dialog from here.
        if (c == 0 || c == kEscape || c < 32 || c > 127) continue;
        // The chosen character is paired with a carriage return: '*' gives 42 and 13.
        delimiter = {c, 13};
      } else {
        continue;
      }
      slot.delimiter = delimiter;
      return type;
    }
  }
}

int FileCommands::open_files(int a) {
  for (;;) {
    show_open_files(con_, files_);
    const int s = ask_file_name(a);
    if (s == kEscape) return kEscape;
    FileSlot& slot = files_.slot(s);
    slot.cached_block = -1;
    slot.source = File{};
    slot.index = File{};
    // ask_file_name has put the name in the slot; it is blanked here, and the open below works
    // from name_.
    set_slot_name(slot, "", 0);

    // Open the source file, building it when it cannot be opened.
    Status opened;
    for (;;) {
      show_wait(con_, 1);
      con_.set_cursor(kFileOpenRow, 0);
      opened = open_source_file(files_, fs_, s, name_);
      show_wait(con_, 0);
      // A file in use exists already, so the build dialog is not offered for it.
      if (opened.ok() || opened.message() == message::kFileInUse) break;
      if (CardFiles::valid_slot(a)) {
        show_message(con_, message::kUnableToOpen);
        wait_for_enter(con_);
        return -1;
      }
      clear_to_end_of_line(con_, kPromptRow, 0);
      con_.set_cursor(kPromptRow, 0);
      // A result of 1 or more, 27 included, tries the open again with what name_ then holds.
      // Anything less leaves the loop with the failure still in opened.
      if (build_file(s) < 1) break;
    }
    // Empties the slot and tells the two callers apart: -1 ends the command when the slot was
    // passed in, 0 lets the loop ask for another name.
    const auto give_up = [&]() -> int {
      files_.reset_slot(s);
      return CardFiles::valid_slot(a) ? -1 : 0;
    };
    if (!opened.ok()) {
      // Only this failure still needs a message; the others have already led to the build dialog.
      if (opened.message() == message::kFileInUse) show_failure(con_, opened);
      if (give_up() < 0) return -1;
      a = -1;
      continue;
    }
    const auto notice = [&](const Status& status) { show_failure(con_, status); };
    const auto foreign_format = [&]() {
      const int type = ask_foreign_format(s);
      // Esc is passed to finish_open as 0, not as 27, so that it cannot be mistaken for a file
      // type.
      return type == kEscape ? 0 : type;
    };
    if (Status finished = finish_open(files_, fs_, s, name_, notice, foreign_format); !finished.ok()) {
      show_failure(con_, finished);
      if (give_up() < 0) return -1;
      continue;
    }

    if (CardFiles::valid_slot(a)) return 1;
    // After a success another name is asked for only while a slot is free; with all of them taken
    // the list is redrawn and the command ends.
    bool free_slot = false;
    for (int k = kFirstUserFile; k <= kLastUserFile; ++k) free_slot |= !files_.slot(k).is_open();
    if (!free_slot) {
      show_open_files(con_, files_);
      return 1;
    }
    a = -1;
  }
}

// With f at 6 choose_file asks even when one file is open, while -1 takes that file at once. The
// work area and the list are redrawn after Esc as well, which clears what the question left there.
void FileCommands::close_file(int f) {
  const int s = choose_file(con_, files_, f, "to be closed.");
  if (s != kEscape) {
    con_.set_cursor(kFileOpenRow, 0);
    files_.reset_slot(s);
  }
  clear_work_area(con_);
  show_open_files(con_, files_);
}

}  // namespace fylo::files
