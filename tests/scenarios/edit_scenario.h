// Card files for the editing scenarios, the keys that reach and leave the
// editor, and readers for what a run left in the files: a record's text
// and whether the index holds its signature strings.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "index/signature.h"
#include "search_scenario.h"
#include "storage/byte_coding.h"
#include "support/scenario.h"

namespace fylo::testing {

namespace edit_keys {
using namespace console::keys;
// Esc at the Open command's name prompt, then Esc at the Files menu.
inline const std::string kToMainMenu = Esc + Esc;
// The end-of-edit menu's choices.
inline const std::string kEnd = Esc + "E";
inline const std::string kNext = Esc + "N";
inline const std::string kPrevious = Esc + "P";
inline const std::string kAbort = Esc + "A";
inline std::string alt_digit(int digit) {
  return digit == 0 ? extended(console::key::kAlt0) : extended(console::key::kAlt1 + digit - 1);
}
}  // namespace edit_keys

inline constexpr std::size_t kSourceHeader = 256;

// A card file's source and index as they lie on the disk.
struct CardFileBytes {
  std::string fyl;
  std::string map;
};

// The form's files with the records written after the source header; the
// index holds its header alone until Files Index is run on it.
inline CardFileBytes prepared_file(const std::string& name, const CardForm& form,
                                   const std::vector<std::string>& records = {}) {
  Scenario made;
  made.run(kPastTitle + "FO" + build_keys(name, form) + console::keys::Esc);
  CardFileBytes files{card_file(name, form, records), made.dir().read(name + ".MAP")};
  return files;
}

// Puts the files into the scenario's directory under their names.
// A fixed-length file's index, of its header alone, gets empty blocks for
// the records written after it: too short for them, opening would report it
// damaged. (open_indexed fills it.)
inline void place(const Scenario& s, const std::string& name, const CardFileBytes& files) {
  s.dir().write(name + ".FYL", files.fyl);
  std::string map = files.map;
  constexpr std::size_t kBlock = 512;
  if (files.fyl.size() > kSourceHeader && files.fyl[29] == 0 && map.size() == kBlock) {
    const std::size_t size = std::stoul(files.fyl.substr(30, 5));
    const std::size_t per_block = 16 / std::max(1, static_cast<int>(map[28]));
    const std::size_t records = (files.fyl.size() - kSourceHeader) / size;
    map.append((records / per_block + 1) * kBlock, '\0');
  }
  s.dir().write(name + ".MAP", map);
}

// From the main menu: opens the named file, indexes it at density 1 (so
// that records written straight into it have their signatures), and comes
// back to the main menu.
inline std::string open_indexed(const std::string& name) {
  return "FO" + name + "\r" + console::keys::Esc + "I1" + console::keys::Esc;
}

// Row r as it shows: the editor leaves cells before a field's text holding
// 0, which the screen shows blank. Trailing blanks are dropped.
inline std::string shown(const Scenario& s, int r) {
  std::string row = s.row(r);
  std::replace(row.begin(), row.end(), '\0', ' ');
  row.erase(row.find_last_not_of(' ') + 1);
  return row;
}


// Record n of a fixed-length file of the record size, up to its zero byte.
inline std::string fixed_record(const std::string& fyl, int n, std::size_t size = 512) {
  const std::size_t at = kSourceHeader + static_cast<std::size_t>(n - 1) * size;
  if (at >= fyl.size()) return "";
  const std::string r = fyl.substr(at, size);
  return r.substr(0, r.find('\0'));
}

struct IndexGeometry {
  int strings_per_record = 1;
  int records_per_block = 16;
  std::size_t block_size = 512;
  std::size_t signature_area = 0;  // where the signatures start in a block
};

inline IndexGeometry geometry(const std::string& map, bool vlr) {
  IndexGeometry g;
  g.strings_per_record = static_cast<unsigned char>(map.at(28));
  g.records_per_block = 16 / g.strings_per_record;
  if (vlr) {
    g.signature_area = 6 * static_cast<std::size_t>(g.records_per_block);
    g.block_size = 512 + g.signature_area;
  }
  return g;
}

inline std::span<const std::uint8_t> bytes(const std::string& s, std::size_t at, std::size_t n) {
  return std::span(reinterpret_cast<const std::uint8_t*>(s.data()) + at, n);
}

// Record n of a VLR file, found through the place its index block gives it.
inline std::string vlr_record(const std::string& fyl, const std::string& map, int n) {
  const IndexGeometry g = geometry(map, true);
  const std::size_t block = static_cast<std::size_t>(n / g.records_per_block + 1) * g.block_size;
  const std::size_t p = static_cast<std::size_t>(n % g.records_per_block);
  if (block + g.block_size > map.size()) return "";
  const auto places = bytes(map, block, g.block_size);
  const std::int32_t offset = storage::decode_fixed32(places, 4 * p);
  if (offset < 0 || static_cast<std::size_t>(offset) >= fyl.size()) return "";
  const std::string r = fyl.substr(static_cast<std::size_t>(offset));
  return r.substr(0, r.find('\0'));
}

// Whether the columns of record n in the index hold exactly the signature
// strings of text.
inline ::testing::AssertionResult has_signatures(const std::string& map, bool vlr, int n,
                                                 const std::string& text) {
  const IndexGeometry g = geometry(map, vlr);
  const std::size_t block = static_cast<std::size_t>(n / g.records_per_block + 1) * g.block_size;
  if (block + g.block_size > map.size())
    return ::testing::AssertionFailure() << "no index block for record " << n;
  std::array<std::uint8_t, 512> expected{};
  const int first = (n % g.records_per_block) * g.strings_per_record;
  index::compute_signature(g.strings_per_record, first, bytes(text, 0, text.size()), expected);
  const auto actual = bytes(map, block + g.signature_area, 512);
  for (std::size_t w = 0; w < 256; ++w) {
    const std::uint16_t want = storage::decode_fixed16(expected, 2 * w);
    const std::uint16_t got = storage::decode_fixed16(actual, 2 * w);
    for (int c = first; c < first + g.strings_per_record; ++c) {
      const std::uint16_t m = index::column_mask(c);
      if ((want & m) != (got & m))
        return ::testing::AssertionFailure() << "record " << n << ": word " << w << " column " << c;
    }
  }
  return ::testing::AssertionSuccess();
}

// A run with the card file NAME of the form in the directory, opened and
// indexed before the keys, which start at the main menu.
struct EditingRun {
  Scenario s;
  std::string name;
  std::size_t record_size;

  EditingRun(std::string file, const CardForm& form, const std::vector<std::string>& records = {})
      : name(std::move(file)), record_size(static_cast<std::size_t>(form.size)) {
    place(s, name, prepared_file(name, form, records));
  }
  void run(const std::string& keys) { s.run(kPastTitle + open_indexed(name) + keys); }
  // Keys from the editor of the record chosen at the prompt ("\r": the
  // record offered).
  void edit(const std::string& keys, const std::string& record = "1\r") { run("E" + record + keys); }

  std::string fyl() const { return s.dir().read(name + ".FYL"); }
  std::string map() const { return s.dir().read(name + ".MAP"); }
  // Record n of a fixed-length file without the soft line ends of its layout.
  std::string saved(int n = 1) const {
    std::string r = fixed_record(fyl(), n, record_size);
    std::erase(r, '\n');
    return r;
  }
  std::string line_col() const { return s.text(23).substr(61); }
  std::string mode() const { return s.row(24).substr(57, 4); }
};

}  // namespace fylo::testing
