// Drawing the open-file list.
#include "files/open_file_list.h"

#include <cstring>
#include <string>

#include "console/messages.h"

namespace fylo::files {

using namespace fylo::storage;
namespace {

// Draws the open-file table straight from the slots. The headings take rows 0 and 1 and slot k
// takes row k + 1, so slot 5 ends on row 6. Names are written for every user slot, and the details
// are then printed over the rows of open ones from column 24.
constexpr int kListLastColumn = 78;
constexpr int kFileLineColumn = 24;

std::string type_name(int type) {
  // Numbers out of range become Unknown; one within range that has no name is shown as digits. The
  // names are all padded to seven characters to keep the later columns in line.
  if (type < 0 || type > file_type::kUnknown) type = file_type::kUnknown;
  switch (type) {
    case file_type::kFixed:
    case file_type::kVlr: return "Fylo   ";
    case file_type::kAscii: return "ASCII  ";
    case file_type::kWordStar: return "WS     ";
    case file_type::kWordPerfect: return "WP     ";
    case file_type::kUnknown: return "Unknown";
    default: return std::to_string(type);
  }
}

}  // namespace

void show_open_files(console::Console& con, CardFiles& files) {
  const std::uint8_t attr = con.colors.attr_normal;
  console::write_text(con, 0, 5, attr, 0, kOpenFilesHeading1);
  console::write_text(con, 1, 5, attr, 0, kOpenFilesHeading2);
  for (int k = kFirstUserFile; k <= kLastUserFile; ++k) {
    const auto& record = files.slot(k).file_name;
    // The length is bounded by the array, as a full record need not end in a zero. The text starts
    // at the record's first character, so the prefix before the name is shown too.
    const std::string_view text(record.data(), ::strnlen(record.data(), record.size()));
    console::write_text(con, k + 1, 0, attr, kListLastColumn, text);
  }
  for (int k = kFirstUserFile; k <= kLastUserFile; ++k) show_file_line(con, files, k);
}

void show_file_line(console::Console& con, CardFiles& files, int f) {
  if (!CardFiles::valid_slot(f)) return;
  const FileSlot& s = files.slot(f);
  if (!s.is_open()) return;
  con.set_cursor(f + 1, kFileLineColumn);
  con.print_f("%s   %s ", type_name(s.file_type).c_str(), s.indexed() ? "Sig " : "None");
  // Both forms take 18 characters while the numbers fit their widths, so the record count starts
  // in the same column.
  if (s.file_type == file_type::kVlr)
    con.print_f("    VLR       %4d", s.number_of_fields);
  else
    con.print_f("  %5d       %4d", s.record_size, s.number_of_fields);
  // A VLR file without an index gets no count, and the column stays empty.
  if (s.file_type == file_type::kFixed || s.indexed())
    con.print_f("       %8ld", static_cast<long>(s.record_count));
}

void print_file_name(console::Console& con, CardFiles& files, int f) {
  if (!CardFiles::valid_slot(f)) return;
  con.print(files.slot(f).name());
}

}  // namespace fylo::files
