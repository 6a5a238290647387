// Files Open: names asked one after the other, each file put into a free
// slot with its index file and its field definitions.
#include <algorithm>

#include "console/case_fold.h"
#include "console/input_field.h"
#include "console/messages.h"
#include "console/prompts.h"
#include "storage/field_definitions.h"
#include "storage/file_commands.h"
#include "storage/file_selection.h"
#include "storage/open_file_list.h"
#include "storage/source_header_format.h"

namespace fylo::storage {
namespace {

using namespace fylo::console;

// Asks for file names and opens each into a slot until the user quits or no slot is free; given a
// valid slot number, it handles that slot once. The source is opened, or built first, and its
// header read; then the index is opened and checked, and a foreign file without a usable index has
// its format asked for. Last come the record count and the field definitions. The steps share
// name_, which load_definitions overwrites, so the slot must have its name by then.
constexpr int kNameLastIndex = static_cast<int>(kTypedNameLength) - 1;
constexpr std::size_t kSlotNameKept = 23;
constexpr int kFileOpenRow = 9;

// Keeps dots in directory names from counting as extensions: in "A.B/CARDS" the own name starts at
// 4.
std::size_t own_name_start(std::string_view name) {
  const std::size_t sep = name.find_last_of("/\\:");
  return sep == std::string_view::npos ? 0 : sep + 1;
}

void set_slot_name(FileSlot& slot, std::string_view name, std::size_t kept) {
  // Clears the whole name after its prefix, so a shorter name leaves no tail of the one before.
  std::fill(slot.file_name.begin() + kFileNamePrefix, slot.file_name.end(), '\0');
  std::copy_n(name.begin(), std::min({name.size(), kept, kFileNameKept}),
              slot.file_name.begin() + kFileNamePrefix);
}


}  // namespace

// Expects upper case, which ask_file_name provides. The first dot of the own name counts and only
// three letters are compared, so "A.DEF.OLD" is a definition file too.
ExtensionKind extension_kind(std::string_view name) {
  const std::size_t dot = name.find('.', own_name_start(name));
  if (dot == std::string_view::npos) return ExtensionKind::kNone;
  const std::string_view ext = name.substr(dot + 1);
  if (ext.empty()) return ExtensionKind::kEndedWithDot;
  if (ext.substr(0, 3) == "DEF") return ExtensionKind::kDefinition;
  return ExtensionKind::kOther;
}

// For a valid slot nothing is asked: name_ must already hold the name and its kind. Otherwise the
// answer is the lowest free slot, or kEscape.
int FileCommands::ask_file_name(int a) {
  if (CardFiles::valid_slot(a)) {
    set_slot_name(files_.slot(a), name_.name, kSlotNameKept);
    return a;
  }
  Console& con = files_.console();
  for (;;) {
    name_.name.clear();
    // Zero can stand for "none free" because slot 0 is not offered to the user; load_definitions
    // borrows it.
    int s = 0;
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

    name_.kind = extension_kind(name);
    switch (name_.kind) {
      case ExtensionKind::kNone:
        // A name that fills the field leaves no room for an extension.
        if (name.size() >= kTypedNameLength) continue;
        name = set_extension(name, kSourceExtension, name_.kind);
        break;
      case ExtensionKind::kEndedWithDot:
        // The closing dot asks for a name without extension: "CARDS." opens CARDS, while "CARDS"
        // gets the source extension.
        name.pop_back();
        break;
      default:
        break;
    }
    name_.name = name;
    set_slot_name(files_.slot(s), name, kSlotNameKept);
    return s;
  }
}

// Returns 1, -1 when the file cannot be opened for writing, or kLocked. In both failures the
// slot's source is left closed, and for kLocked the user has already been told.
int FileCommands::open_source_file(int f, bool lock) {
  FileSlot& slot = files_.slot(f);
  slot.clear_field_tables();
  files_.console().set_cursor(kFileOpenRow, 0);
  const std::string path = fs_.resolve(name_.name);
  File file = path.empty() ? File{} : File::open(path);
  // A name that can only be read is refused as one that cannot be opened for
  // reading and writing.
  if (!file.is_open() || file.read_only()) {
    slot.source = File{};
    return -1;
  }
  if (lock && !file.try_lock()) {
    Console& con = files_.console();
    show_message(con, kFileInUse);
    wait_for_enter(con);
    clear_message_area(con);
    slot.source = File{};
    return kLocked;
  }
  slot.source = std::move(file);
  return 1;
}

std::string FileCommands::index_name() const {
  // The empty name makes open_index_file return -1, so a definition file is opened without an
  // index.
  if (name_.kind == ExtensionKind::kDefinition) return {};
  return set_extension(name_.name, kIndexExtension, name_.kind);
}

int FileCommands::open_index_file(char mode, int f) {
  FileSlot& slot = files_.slot(f);
  // Cleared first, so that every failure below leaves the slot without an index.
  slot.index = File{};
  const std::string name = index_name();
  if (name.empty()) return -1;
  files_.console().set_cursor(kFileOpenRow, 0);
  const std::string path = fs_.resolve(name);
  if (path.empty()) return -1;
  File file = mode == 'B' ? File::create(path) : File::open(path);
  if (!file.is_open() || file.read_only()) return -1;
  slot.index = std::move(file);
  return 1;
}

// Returns the file type, or kEscape. The delimiter goes into the slot only once both questions are
// answered, so leaving early does not change it.
int FileCommands::ask_foreign_format(int f) {
  Console& con = files_.console();
  FileSlot& slot = files_.slot(f);
  for (;;) {
    clear_to_end_of_line(con, kPromptRow, 0);
    con.set_cursor(kPromptRow, 0);
    con.print("File type:  1.ASCII    2.WordStar    3.WordPerfect   ");
    int type = 0;
    while (type == 0) {
      const int k = con.get_key();
      if (k == kEscape) return kEscape;
      if (k == 0) {
        // A zero is followed by a second code, which is read and dropped so that it is not taken
        // for an answer.
        con.get_key();
      } else if (k >= '1' && k <= '3') {
        con.put_char(static_cast<std::uint8_t>(k));
        // The digits have the codes 49 to 51, which gives the types 11 to 13.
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
        // Esc or a code outside 32-127 repeats the delimiter question instead of going back to the
        // file type.
        if (c == 0 || c == kEscape || c < 32 || c > 127) continue;
        delimiter = {c, 13};
      } else {
        continue;
      }
      slot.delimiter = delimiter;
      return type;
    }
  }
}

// Uses slot 0 for the definition file and resets it before and after, so it ends up closed whether
// or not definitions were found. A missing or short file is passed over without a message.
void FileCommands::load_definitions(int s) {
  const ExtensionKind kind = name_.kind;
  name_.name = set_extension(name_.name, kDefinitionExtension, kind);
  FileSlot& def = files_.slot(0);
  files_.reset_slot(0);
  // Only read, so it is not locked: the user may have it open as well.
  if (open_source_file(0, false) == 1 && files_.read_header(0, 'S') == static_cast<int>(header::kSize) &&
      !def.is_foreign()) {
    def.status = 'O';
    def.data_start = static_cast<std::int32_t>(header::kSize);
    def.record_count = files_.record_count(0);
    if (def.file_type >= file_type::kVlr) files_.recount_records(0);
    load_field_definitions(files_, s, 0);
  }
  files_.reset_slot(0);
}

// Returns kEscape when the user quits and 1 when the given slot is open or no slot is left; -1
// occurs only for a given slot that could not be opened.
int FileCommands::open_files(int a) {
  Console& con = files_.console();
  for (;;) {
    show_open_files(files_);
    const int s = ask_file_name(a);
    if (s == kEscape) return kEscape;
    FileSlot& slot = files_.slot(s);
    slot.cached_block = -1;
    slot.source = File{};
    slot.index = File{};
    // The typed name is taken out again until the file is really open; it is put back further
    // down.
    set_slot_name(slot, "", 0);

    // Open the source file, building it when it cannot be opened.
    int opened = -1;
    // After a successful build the loop tries to open the new file. A locked file leaves at once,
    // since it exists and must not be built over.
    for (;;) {
      show_wait(con, 1);
      opened = open_source_file(s);
      show_wait(con, 0);
      if (opened == 1 || opened == kLocked) break;
      if (CardFiles::valid_slot(a)) {
        show_message(con, "Unable to open file!  ");
        wait_for_enter(con);
        return -1;
      }
      clear_to_end_of_line(con, kPromptRow, 0);
      con.set_cursor(kPromptRow, 0);
      if (build_file(s) < 1) break;
    }
    // Returns -1 when the caller named the slot and must be told, 0 when the next name can be
    // asked for.
    const auto give_up = [&]() -> int {
      files_.reset_slot(s);
      return CardFiles::valid_slot(a) ? -1 : 0;
    };
    if (opened != 1) {
      if (give_up() < 0) return -1;
      a = -1;
      continue;
    }
    if (files_.read_header(s, 'S') < 0) {
      if (give_up() < 0) return -1;
      continue;
    }
    slot.data_start = static_cast<std::int32_t>(header::kSize);
    show_wait(con, 1);
    const int index_opened = open_index_file('O', s);
    show_wait(con, 0);
    // Set before the index header is read, because read_header changes it to 'S' on success.
    slot.index_status = 'N';
    // A refused index is closed but the file still opens; for a foreign file this leads to the
    // format question below.
    if (index_opened == 1 && files_.read_header(s, 'I') < 0) slot.index = File{};

    if (slot.is_foreign()) {
      // An accepted index header has already given the slot its type and delimiter.
      if (!slot.indexed()) {
        const int type = ask_foreign_format(s);
        if (type == kEscape) {
          if (give_up() < 0) return -1;
          continue;
        }
        slot.file_type = type;
      }
      // A foreign file has no header of its own, so its data starts at byte 0 and it has no
      // fields.
      slot.number_of_fields = 0;
      slot.data_start = 0;
      slot.record_size = 1;
    }
    slot.status = 'O';
    // The range 0 to 0 means that no block is in memory, since in_memory_index accepts blocks from
    // 1 up.
    slot.memory_first = slot.memory_last = 0;
    set_slot_name(slot, name_.name, kFileNameKept);
    slot.record_count = files_.record_count(s);
    if (slot.file_type >= file_type::kVlr) files_.recount_records(s);
    if (slot.file_type < file_type::kFirstForeign && name_.kind != ExtensionKind::kDefinition)
      load_definitions(s);

    if (CardFiles::valid_slot(a)) return 1;
    bool free_slot = false;
    for (int k = kFirstUserFile; k <= kLastUserFile; ++k) free_slot |= !files_.slot(k).is_open();
    if (!free_slot) {
      show_open_files(files_);
      return 1;
    }
    a = -1;
  }
}

// After Esc no slot is reset, but the screen is redrawn either way.
void FileCommands::close_file(int f) {
  const int s = choose_file(files_, f, "to be closed.");
  if (s != kEscape) {
    files_.console().set_cursor(kFileOpenRow, 0);
    files_.reset_slot(s);
  }
  clear_work_area(files_.console());
  show_open_files(files_);
}

}  // namespace fylo::storage
