// Taking a record form from a file slot, and the margin rules.
#include "editor/record_form.h"

#include <algorithm>

#include "storage/source_header_format.h"

namespace fylo::editor {

RecordForm record_form_from_slot(const storage::FileSlot& slot) {
  RecordForm form;
  form.number_of_fields = std::clamp(slot.number_of_fields, 0, storage::kMaxFields);
  form.file_margins = Margins{slot.left_margin, slot.right_margin};
  if (slot.file_type == storage::file_type::kFixed)
    form.max_characters = std::min(
        kMaxEditedLength, static_cast<std::size_t>(std::clamp(
                              slot.record_size, storage::header::kMinRecordSize,
                              storage::header::kMaxRecordSize)));
  for (int k = 1; k <= form.number_of_fields; ++k) {
    const auto& name = slot.fields.names[k];
    std::copy_n(name.begin(), kFieldNameColumns, form.names[k].begin());
    FieldDefinition& def = form.fields[k];
    def.kind = slot.fields.kinds[k];
    def.width = slot.fields.widths[k];
    def.decimals = slot.fields.decimals[k];
    def.mask = slot.fields.masks[k];
  }
  return form;
}

Margins apply_margin_rules(Margins m, int number_of_fields) {
  if (number_of_fields > 0)
    m.left = kFieldsLeftMargin;
  else if (m.left < 0 || m.left > 70)
    m.left = 0;
  if (m.right < 10 || m.right > 78) m.right = 78;
  // Lines with no room between the margins would hold nothing the gathering
  // reads back.
  if (m.left >= m.right) m.right = 78;
  return m;
}

}  // namespace fylo::editor
