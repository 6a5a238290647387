// Copying and splitting a record's text.
#include "refman/record_fields.h"

#include <functional>

#include "storage/record_text.h"

namespace fylo::refman {
namespace {

std::string_view as_chars(const std::uint8_t* p, std::size_t n) {
  return {reinterpret_cast<const char*>(p), n};
}

}  // namespace

RecordFields::RecordFields(std::span<const std::uint8_t> record) {
  std::size_t n = 0;
  while (n < record.size() && n < storage::kMaxTextLength && record[n] != storage::kTextEnd) ++n;
  text_.assign(record.begin(), record.begin() + static_cast<std::ptrdiff_t>(n));
  text_.push_back(storage::kTextEnd);
  fields_ = storage::split_fields(text_);
}

std::string_view RecordFields::field(int k) const {
  if (k < 1 || k > storage::kLastSplitField) return {};
  const std::uint8_t* p = fields_[static_cast<std::size_t>(k)];
  // Every field ends at a separator or at the copy's zero byte.
  return as_chars(p, storage::field_length(p));
}

std::optional<std::size_t> RecordFields::field_start(int k) const {
  if (k < 1 || k > storage::kLastSplitField) return std::nullopt;
  const std::uint8_t* p = fields_[static_cast<std::size_t>(k)];
  // A field the record lacks points at a text of its own, outside the copy.
  const std::less<const std::uint8_t*> before;
  if (before(p, text_.data()) || !before(p, text_.data() + text_.size())) return std::nullopt;
  return static_cast<std::size_t>(p - text_.data());
}

std::string_view RecordFields::text() const { return as_chars(text_.data(), text_.size() - 1); }

std::string_view first_line(std::string_view text) {
  std::size_t n = 0;
  while (n < text.size() && static_cast<unsigned char>(text[n]) >= 32) ++n;
  return text.substr(0, n);
}

}  // namespace fylo::refman
