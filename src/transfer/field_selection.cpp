// The Fields command.
#include "transfer/field_selection.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "console/input_field.h"
#include "console/messages.h"
#include "console/prompts.h"
#include "files/file_selection.h"
#include "transfer/field_list.h"

namespace fylo::transfer {
namespace {

using namespace fylo::console;

// Lets the user type an order of field letters straight into the slot's selection, then replaces
// it with its valid part. Copying later applies that selection to each record, so what is left
// here decides which fields the copies keep. An empty order stands for all fields.
constexpr int kListRow = 8;
constexpr int kOrderColumn = 17;
// Overwrites the order shown; Enter or Esc ends it.
constexpr std::string_view kOrderDescriptor = "OM T456789";

}  // namespace

// With 4 fields, "bAxc" gives "BA": b is raised to B, and x ends the order, so the c after it is
// dropped too. Repeated letters are kept.
std::string valid_field_order(std::string_view typed, int fields) {
  std::string order;
  const char last = static_cast<char>('A' + fields - 1);
  for (const char typed_letter : typed.substr(0, static_cast<std::size_t>(std::max(fields, 0)))) {
    const char c = typed_letter >= 'a' && typed_letter <= 'z' ? static_cast<char>(typed_letter - 32) : typed_letter;
    if (c < 'A' || c > last) break;
    order += c;
  }
  return order;
}

void select_fields(Console& con, storage::CardFiles& files, int f) {
  f = files::choose_file(con, files, f, "for field selection");
  if (f == files::kEscape) return;
  storage::FileSlot& slot = files.slot(f);
  // Returns before the input, so the selection stays as it was.
  if (slot.number_of_fields == 0) {
    show_message(con, "No fields in file!  ");
    wait_for_enter(con);
    clear_message_area(con);
    return;
  }
  clear_region(con, kListRow, 0, kWorkAreaLastRow, kColumns - 1);
  show_field_list(con, files, f, kListRow);
  show_message(con, "Fields to copy:");
  write_text(con, kPromptRow, 0, con.colors.attr_reverse, kColumns - 1,
             "Type order of fields for copying or printing. Empty line = all fields");
  con.set_cursor(kMessageRow, kOrderColumn);
  auto& order = slot.fields.selection;
  // Esc keeps what was typed as well: the order is taken as it stands.
  input_field(con, slot.number_of_fields - 1, kOrderDescriptor, order);
  const std::string valid = valid_field_order({order.data(), ::strnlen(order.data(), order.size())}, slot.number_of_fields);
  // The valid order is a separate string, so the array can be zeroed first; otherwise letters of a
  // longer typed order would remain behind a shorter valid one.
  order.fill('\0');
  std::copy(valid.begin(), valid.end(), order.begin());
  clear_region(con, kListRow, 0, kWorkAreaLastRow, kColumns - 1);
  clear_message_area(con);
}

}  // namespace fylo::transfer
