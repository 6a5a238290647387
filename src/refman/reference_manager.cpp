// Formatting the record in the record buffer.
#include "refman/reference_manager.h"

#include <algorithm>

#include "editor/gather.h"
#include "editor/layout.h"
#include "editor/record_form.h"
#include "refman/reference_format.h"

namespace fylo::refman {

void ReferenceManager::use_style(std::span<const std::uint8_t> style_record) {
  on_ = 'Y';
  style_ = style_from_record(style_record);
}

bool ReferenceManager::formats(storage::CardFiles& files, int f) const {
  if (!on() || f < storage::kFirstUserFile || f > storage::kLastUserFile) return false;
  const storage::FileSlot& slot = files.slot(f);
  return slot.is_open() && is_reference_file(slot);
}

void ReferenceManager::format_reference(storage::CardFiles& files, int f, editor::LineBuffer& lines) const {
  if (!formats(files, f)) return;
  const storage::FileSlot& slot = files.slot(f);
  auto buffer = files.record_buffer();
  // An empty record (a gap in a fixed-length file, a failed read) holds no
  // reference to format.
  if (buffer[0] == storage::kTextEnd) return;
  const std::string text = format_reference_text(buffer, style_, slot.number_of_fields);
  std::fill(std::copy(text.begin(), text.end(), buffer.begin()), buffer.end(), storage::kTextEnd);
  const editor::RecordForm form = editor::record_form_from_slot(slot);
  editor::layout_record(form, buffer, lines, 0);
  editor::gather_record(form, editor::kGatherWithoutMarker, buffer, lines, {});
}

}  // namespace fylo::refman
