// Card files for the search scenarios: built with the Files menu's form,
// filled with records written straight into the source file, and indexed
// with Files Index when the scenario opens them.
#pragma once

#include <string>
#include <vector>

#include "console/virtual_platform.h"
#include "support/scenario.h"

namespace fylo::testing {

struct CardForm {
  bool vlr = false;
  int size = 512;  // the record size, or the minimum of a VLR file
  std::vector<std::string> field_names;
  int density = 1;
};

// The keys that build a card file from the Open command's name prompt on.
inline std::string build_keys(const std::string& name, const CardForm& form, bool others_open = false) {
  using namespace console::keys;
  std::string k = name + "\r" "\r";
  if (others_open) k += "\r";  // built like no other file
  k += "\r";                   // a Fylo file
  k += form.vlr ? "y" : "\r";
  k += std::to_string(form.size) + Down + std::to_string(form.field_names.size()) + Down + Down + Down +
       std::to_string(form.density) + F10;
  for (std::size_t i = 0; i < form.field_names.size(); ++i)
    k += form.field_names[i] + (i + 1 == form.field_names.size() ? F10 : Enter);
  return k;
}

// The source file's bytes: the header the form writes, then the records.
// A record of a file with fields is its fields joined by 18 13.
inline std::string card_file(const std::string& name, const CardForm& form, const std::vector<std::string>& records) {
  Scenario made;
  made.run(kPastTitle + "FO" + build_keys(name, form) + console::keys::Esc);
  std::string bytes = made.dir().read(name + ".FYL");
  for (const std::string& r : records) {
    if (form.vlr) {
      bytes += r;
      bytes += '\0';
      if (r.size() + 1 < static_cast<std::size_t>(form.size)) bytes += std::string(form.size - r.size() - 1, '\0');
    } else {
      std::string padded = r.substr(0, static_cast<std::size_t>(form.size));
      padded.resize(static_cast<std::size_t>(form.size), '\0');
      bytes += padded;
    }
  }
  return bytes;
}

inline std::string fields_of(const std::vector<std::string>& fields) {
  std::string text;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (i != 0) text += "\x12\r";
    text += fields[i];
  }
  return text;
}

// Keys from the main menu that open the named files and index the first
// `indexed` of them (each at its own density, as typed).
inline std::string open_keys(const std::vector<std::string>& names) {
  std::string k = "FO";
  for (const std::string& n : names) k += n + "\r";
  return k + console::keys::Esc;
}

}  // namespace fylo::testing
