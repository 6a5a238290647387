// The build dialog: a new card file (fixed-length or VLR, with its record
// size, fields, margins and index density) or an empty foreign file, made
// when a name at Files Open cannot be opened.
#include <algorithm>
#include <array>
#include <cstring>

#include "console/input_field.h"
#include "console/messages.h"
#include "console/prompts.h"
#include "files/card_file.h"
#include "files/file_commands.h"
#include "files/show_failure.h"
#include "storage/source_header_format.h"
#include "files/file_selection.h"
#include "files/open_file_list.h"

namespace fylo::files {

using namespace fylo::storage;
namespace {

using namespace fylo::console;

// Leads the user through making a file that could not be opened. build_file settles the file's
// type by questions or from an open file used as a template, build_form and field_name_screen put
// the attributes into the slot, and create_card_file makes the file from them. The slot is only
// working space here: it is reset after success too, so that the new file is then opened in the
// usual way.
constexpr int kFormFirstRow = 9;
constexpr int kFormValueColumn = 45;
constexpr int kFormItems = 5;
constexpr int kFieldNameColumn = 10;
constexpr int kFieldNameLastIndex = static_cast<int>(kFieldNameLength) - 1;
constexpr std::string_view kFormKeys = "<Esc> cancel   <F10> save";

// The limits bound what is typed and also clamp a template's values. The order of the rows in
// kForm is that of the value array in build_form, which reads it by index.
struct FormItem {
  std::string_view prompt;
  int lowest, highest;
};
constexpr std::array<FormItem, kFormItems> kForm{{
    {"Maximum Characters Per Record: (32 - 4800)", 32, 4800},
    {"Number of fields: (0 - 15)", 0, 15},
    {"Left margin: (1 - 70)", header::kLowestTypedLeftMargin, header::kHighestTypedLeftMargin},
    {"Right margin: (10 - 78)", header::kLowestTypedRightMargin, header::kHighestTypedRightMargin},
    {"Index Density (1, 2, 3, 4, or 5)", 1, 5},
}};
constexpr std::string_view kMinimumPrompt = "Minimum Characters Per Record: (32 - 4800)";
constexpr std::array<std::string_view, 5> kSuggestions{
    "Record size suggestions:",
    "   2 x 4  card:  256 bytes with index density of 1",
    "   3 x 5  card:  512 bytes with index density of 1 or 2",
    "   5 x 7  card: 1024 bytes with index density of 2 or 3",
    "   Full page:   4800 bytes with index density of 4 or 5",
};

void prompt_at_24(Console& con, std::string_view text) {
  clear_to_end_of_line(con, kPromptRow, 0);
  con.set_cursor(kPromptRow, 0);
  con.print(text);
}

}  // namespace

int FileCommands::build_file(int s) {
  Console& con = con_;
  FileSlot& slot = files_.slot(s);
  // Gives up the whole dialog: the slot's half-set attributes and the name are both dropped.
  const auto abandon = [&] {
    files_.reset_slot(s);
    name_.name.clear();
    return -1;
  };

  con.set_cursor(kPromptRow, 0);
  con.print("Unable to open file.  Do you want to build the file? (Y/N): Y\b");
  const int build = ask_yes_no_default(con, 'Y', 'D', 1);
  // Esc counts as a no, as does every answer but Y.
  if (build != 'Y') return abandon();

  int template_file = 0;
  if (first_open_file(files_) != 0) {
    prompt_at_24(con, "Build like file (0-5):         0 = standard file");
    // The prompt text ends at column 21, so the answer goes into the gap before the explanation.
    con.set_cursor(kPromptRow, 23);
    template_file = pick_open_file(con, files_, true);
    if (template_file == kEscape) return abandon();
  }

  int type = file_type::kFixed;
  // A second pass happens only after Esc at the variable length question, which returns to the
  // question before it.
  for (bool decided = false; !decided;) {
    bool card_file = true;
    if (template_file != 0) {
      card_file = files_.slot(template_file).file_type < file_type::kFirstForeign;
    } else {
      prompt_at_24(con, "Is the file a Fylo file? (Y/N): Y\b");
      const int k = ask_yes_no_default(con, 'Y', 'D', 1);
      // Unlike abandon, this leaves the slot and the name as they are and hands kEscape to the
      // caller.
      if (k == kEscape) return kEscape;
      card_file = k == 'Y';
    }
    if (!card_file) {
      // Cuts the name at its last dot, so LETTERS.ABC becomes LETTERS. A dot must be present:
      // without one, rfind gives npos and erase throws.
      if (name_.kind == ExtensionKind::kNone) name_.name.erase(name_.name.rfind('.'));
      type = file_type::kUnknown;
      decided = true;
    } else if (template_file != 0) {
      // The new file is fixed or variable as its template is, without asking. A foreign template
      // took the branch above and gives kUnknown, not its own type.
      type = files_.slot(template_file).file_type;
      decided = true;
    } else {
      prompt_at_24(con, "Variable length records? (Y/N): N\b");
      const int k = ask_yes_no_default(con, 'N', 'D', 1);
      decided = k != kEscape;
      type = k == 'Y' ? file_type::kVlr : file_type::kFixed;
    }
  }

  if (type != file_type::kUnknown) {
    name_.name = set_extension(name_.name, kSourceExtension, name_.kind);
    // Emptied first so that no earlier names show in the form; build_form may copy the template's
    // in.
    slot.fields.names = {};
    const int result = build_form(s, template_file, type);
    if (result < 0) return abandon();
  }

  clear_work_area(con);
  show_open_files(con, files_);
  // Must be set before create_card_file, which takes the block geometry from the type and writes
  // headers only when it is not kUnknown.
  slot.file_type = type;
  if (type == file_type::kUnknown) slot.number_of_fields = 0;
  show_wait(con, 1);
  con.set_cursor(9, 0);
  const Status created = create_card_file(files_, fs_, s, name_);
  show_wait(con, 0);
  if (!created.ok()) {
    show_failure(con, created);  // and nothing of the new file is left
    files_.reset_slot(s);
    return -1;
  }
  // Files Open opens the new file as any other.
  files_.reset_slot(s);
  clear_region(con, 8, 0, kWorkAreaLastRow, kColumns - 1);
  return 1;
}

// The number form and, for a file with fields, the field names. Returns 1,
// or -1 when the user cancelled.
int FileCommands::build_form(int s, int template_file, int type) {
  Console& con = con_;
  FileSlot& slot = files_.slot(s);
  // In the order of kForm: 512 characters, no fields, margins 1 and 78, density 1.
  std::array<std::int32_t, kFormItems> value{512, 0, 1, 78, 1};
  if (template_file != 0) {
    const FileSlot& like = files_.slot(template_file);
    value = {like.record_size < 32 ? 512 : like.record_size, like.number_of_fields,
             like.left_margin + 1, like.right_margin + 1, index_density(like.strings_per_record)};
    slot.fields.names = like.fields.names;
    // The template's values within the form's limits, which are the
    // header's: a definition file may have raised its fields past 15.
    for (int i = 0; i < kFormItems; ++i) value[i] = std::clamp(value[i], kForm[i].lowest, kForm[i].highest);
  }
  // The values live outside this loop, so Esc from the field names shows the form again with what
  // was typed.
  for (;;) {
    clear_region(con, 8, 0, kWorkAreaLastRow, kColumns - 1);
    for (int i = 0; i < kFormItems; ++i) {
      const std::string_view prompt = i == 0 && type == file_type::kVlr ? kMinimumPrompt : kForm[i].prompt;
      write_text(con, kFormFirstRow + i, 0, con.colors.attr_normal, 0, prompt);
      con.set_cursor(kFormFirstRow + i, kFormValueColumn);
      con.print_f("%d", value[i]);
    }
    for (std::size_t i = 0; i < kSuggestions.size(); ++i)
      write_text(con, 16 + static_cast<int>(i), 0, con.colors.attr_normal, 0, kSuggestions[i]);
    write_text(con, kPromptRow, 0, con.colors.attr_reverse, kColumns - 1, kFormKeys);

    for (int item = 0;;) {
      const FormItem& f = kForm[item];
      con.set_cursor(kFormFirstRow + item, kFormValueColumn);
      const int k = input_number(con, value[item], value[item], f.lowest, f.highest);
      if (k == kEscape) return -1;
      if (k == key::kF10) break;
      // Up from item 0 goes to (0 + 4) % 5 = 4; other keys move down, and from item 4 back to 0.
      // Only F10 and Esc leave the form.
      item = k == key::kUp ? (item + kFormItems - 1) % kFormItems : (item + 1) % kFormItems;
    }

    slot.record_size = value[0];
    slot.number_of_fields = value[1];
    // A file with fields takes the fixed left margin whatever was typed. Otherwise the typed
    // margin, counted from 1, is stored from 0.
    slot.left_margin = value[1] > 0 ? header::kFieldsLeftMargin : value[2] - 1;
    slot.right_margin = value[3] - 1;
    // Each step of density doubles the strings per record: 1 gives 1, 3 gives 4, 5 gives 16.
    slot.set_strings_per_record(1 << (value[4] - 1));
    if (slot.number_of_fields == 0 || field_name_screen(s) == 1) return 1;
    clear_work_area(con);
    show_open_files(con, files_);
  }
}

// Returns 1 when saved with F10, kEscape when the user went back to the form.
int FileCommands::field_name_screen(int s) {
  Console& con = con_;
  FileSlot& slot = files_.slot(s);
  // Must be at least 1, as the key handling below divides by it; build_form skips this screen for
  // a file without fields.
  const int n = slot.number_of_fields;
  clear_work_area(con);
  write_text(con, 1, 0, con.colors.attr_normal, kColumns - 1, "Field     Field Name");
  // Names are indexed from 1 and field k stands on row k + 1: field 3 is on row 4 with the letter
  // C.
  for (int k = 1; k <= n; ++k) {
    con.set_cursor(k + 1, 0);
    con.print_f("  %c       %s", 'A' + k - 1, slot.fields.names[k].data());
  }
  write_text(con, kPromptRow, 0, con.colors.attr_reverse, kColumns - 1, kFormKeys);
  for (int k = 1;;) {
    con.set_cursor(k + 1, kFieldNameColumn);
    std::array<char, kFieldNameSize> name = slot.fields.names[k];
    const int key = input_field(con, kFieldNameLastIndex, "OM T456789HP=D", name);
    name[kFieldNameLength] = '\0';
    // Stored before the key is looked at, so names typed before Esc are still there when the user
    // comes back.
    slot.fields.names[k] = name;
    if (key == kEscape) return kEscape;
    if (key == key::kF10) return 1;
    // Wraps within 1 to n. With four fields, Up from 1 gives (1 + 4 - 2) % 4 + 1 = 4, and down
    // from 4 gives 1.
    k = key == key::kUp ? (k + n - 2) % n + 1 : k % n + 1;
  }
}

}  // namespace fylo::files
