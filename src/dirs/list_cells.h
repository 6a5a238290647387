// What the file list shows in its cells: the two list kinds, an entry's
// text (its name in code page 437, cut with a mark when it does not fit,
// "*" after a directory, and in the extended list its size, date and time),
// and figures that keep to their columns by going to a larger unit.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "console/file_system.h"

namespace fylo::dirs {

struct ListKind {
  int columns;
  int cell_width;
  int name_room;  // the columns of a cell the name (and "*") may take
  bool extended;  // size, date and time after the name
};
// Five names a row; one blank stays between two cells.
inline constexpr ListKind kShortList{5, 15, 14, false};
// Two entries a row: the name, then the size from column 12 of the cell.
inline constexpr ListKind kExtendedList{2, 40, 12, true};

// Stands for the characters of a name cut to fit its cell (code page 437 ").
inline constexpr char kCutMark = static_cast<char>(0xAF);
inline constexpr char kDirectoryMark = '*';

// text cut to room characters, its last one then the cut mark.
std::string fit_name(std::string_view text, std::size_t room);

// value in decimal when it has at most width characters; else in the
// smallest of K, M, G, T, P, E (powers of 1024, rounded down) that fits.
std::string fit_figure(std::int64_t value, std::size_t width);

// The text of an entry's cell; the date and time are local.
std::string cell_text(const console::DirectoryEntry& entry, const ListKind& kind);

}  // namespace fylo::dirs
