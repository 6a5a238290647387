// The Reference Manager: Utilities > Reference chooses a style record of a
// Reference Style File, and from then on every record of a reference file
// that the search shows, printing prints or the sorted copy copies is first
// formatted as a reference in that style, in the record buffer only.
//
//   choose_reference_style   the Utilities > Reference command
//   format_reference         the record in the record buffer, formatted
//                            (through the application's hook for the
//                            layers that cannot see this one)
//   reference_format.h       the formatting core: record text + style in,
//                            new record text out
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "console/console.h"
#include "editor/line_buffer.h"
#include "refman/reference_style.h"
#include "storage/card_files.h"

namespace fylo::refman {

class ReferenceManager {
 public:
  // Asks for the Reference Style File (0 turns the manager off) and the
  // style record; Esc at the file question leaves the choice as it was.
  void choose_reference_style(console::Console& con, storage::CardFiles& files);

  // Formats the record in the record buffer when the manager is on and f is
  // a reference file: the reference goes into the record's last field, and
  // the text gets soft line ends where the new text wraps (laid out and
  // gathered through lines). Otherwise nothing changes.
  void format_reference(storage::CardFiles& files, int f, editor::LineBuffer& lines) const;
  // Whether format_reference changes the records of file f.
  bool formats(storage::CardFiles& files, int f) const;

  // Turns the manager on with the style a style record describes (the
  // choice's last step, once the record is read).
  void use_style(std::span<const std::uint8_t> style_record);

  bool on() const { return on_ == 'Y'; }
  const ReferenceStyle& style() const { return style_; }

 private:
  void show_current_choice(console::Console& con) const;
  void turn_off();

  char on_ = 'N';
  // The chosen style, kept to show it the next time; the style values stay
  // when that file is closed.
  int style_file_ = 0;
  std::string style_file_name_;
  std::int32_t style_record_ = 0;
  ReferenceStyle style_;
};

}  // namespace fylo::refman
