// The calls that reach subsystems above the editor and the search (printing,
// the Reference Manager) without those layers knowing them: the application
// installs a function for each feature it has; an empty one means the
// feature is not installed and the key or step does what it did without it.
#pragma once

#include <cstdint>
#include <functional>
#include <span>

namespace fylo::editor {

struct CommandHooks {
  // Called with the file number after a record of that file has been read
  // into the record buffer, by the search browser, printing and the sorted
  // copy, so that the references in it are formatted (the Reference
  // Manager installs it).
  std::function<void(int file)> format_reference;
  // Whether format_reference changes the records of that file: a search
  // that only lists the records it finds reads the others where they lie.
  std::function<bool(int file)> formats_references;
  // The editor's Print Record key (Shift-F7): prints the record being
  // edited, given its file number and its text as gathered from the editor
  // (up to its zero byte).
  std::function<void(int file, std::span<const std::uint8_t> text)> print_record;
  // The search's printing of the found record in the record buffer, record
  // `record` of `file`: asked for with the Print command (a printer that
  // failed before is tried again) or sent by the Output option. Returns 27
  // when the user stopped it with Esc, 0 when it printed, a negative number
  // when it did not (the user was told).
  std::function<int(int file, std::int32_t record, bool asked)> print_found_record;
};

}  // namespace fylo::editor
