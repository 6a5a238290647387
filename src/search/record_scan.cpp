// Compiling the keys into pieces to look for, and looking a record over.
//
// A piece found in the raw text up to the record's zero byte is found in
// the folded copy that match_record cuts into fields, so a record whose text
// lacks a sub-key's pieces (in order, each at least as far after the one
// before as the wildcards between them take) cannot have that sub-key in any
// field. Without fields the verdict is exact where each sub-key is decided
// by its pieces (pieces apart by open gaps of wildcards, found at their
// earliest; the text after the margin prefix is the one field); with
// fields, where each is a plain string that the fields cannot cut: a string
// that holds no separator and does not begin with a line end (the one
// skipped after a separator) is in a field exactly when it is found before
// the separator that ends the last field the keys reach.
#include "search/record_scan.h"

#include <algorithm>
#include <cstring>

#include "search/record_matcher.h"
#include "storage/record_text.h"

namespace fylo::search {
namespace {

bool stays_in_a_field(std::span<const std::uint8_t> literal) {
  if (literal.empty()) return true;
  if (literal[0] == storage::kHardLineEnd || literal[0] == storage::kSoftLineEnd) return false;
  return std::find(literal.begin(), literal.end(), storage::kFieldSeparator) == literal.end();
}

}  // namespace

// The record's text as the scan sees it: from the end of the margin prefix
// to the bytes looked at. The finder stops at the zero byte; with fields,
// where the last field the keys reach ends is looked for only as far as the
// pieces found need.
class RecordScan::Text {
 public:
  Text(std::span<const std::uint8_t> record, int fields)
      : to(record.data() + std::min(record.size(), storage::kMaxTextLength)),
        from(std::min(record.data() + storage::text_start(record), to)),
        separators_left_(fields),
        clear_to_(from) {}

  const std::uint8_t* const to;
  const std::uint8_t* const from;

  // Whether the bytes before `after` (which come before the zero byte) lie
  // before the separator that ends the last field.
  bool reaches(const std::uint8_t* after) {
    if (after <= clear_to_) return true;
    if (ended_) return false;
    for (const std::uint8_t* p = clear_to_;;) {
      const void* at = std::memchr(p, storage::kFieldSeparator, static_cast<std::size_t>(after - p));
      if (at == nullptr) break;
      p = static_cast<const std::uint8_t*>(at) + 1;
      if (--separators_left_ == 0) {
        clear_to_ = p - 1;
        ended_ = true;
        return false;
      }
    }
    clear_to_ = after;
    return true;
  }

 private:
  int separators_left_;  // up to the one that ends the last field
  // The bytes from `from` up to here lie in the fields; ended_: and no more.
  const std::uint8_t* clear_to_;
  bool ended_ = false;
};

RecordScan::RecordScan(const SearchKeys& keys, int field_count)
    : active_(true), exact_(true), fields_(std::clamp(field_count, 0, kMaxFieldLines)) {
  // Without fields match_record holds line 1 to the one field as well.
  const int last = std::max(fields_, 1);
  for (int k = kGlobalLine; k <= last; ++k) {
    const std::span<const SubKey> subs = keys.sub_keys(k);
    if (subs.empty()) continue;
    // A field line asks for its own field, which the scan does not cut out.
    if (k != kGlobalLine && fields_ > 0) exact_ = false;
    lines_.push_back({static_cast<std::uint16_t>(tests_.size()), static_cast<std::uint8_t>(subs.size())});
    for (const SubKey& key : subs) {
      const Pattern& pattern = key.pattern;
      tests_.push_back({static_cast<std::uint16_t>(pieces_.size()), static_cast<std::uint8_t>(pattern.piece_count()),
                        key.joined_by, pattern.empty()});
      // Wildcards between the pieces could stand over a separator.
      if (!pattern.decided_by_pieces() || (fields_ > 0 && !pattern.literal())) exact_ = false;
      for (std::size_t p = 0; p < pattern.piece_count(); ++p) {
        pieces_.emplace_back(pattern.piece(p));
        gaps_.push_back(static_cast<std::uint8_t>(pattern.gap_before(p)));
        if (fields_ > 0 && !stays_in_a_field(pattern.piece(p))) exact_ = false;
      }
    }
  }
}

bool RecordScan::holds(const Test& test, Text& text) const {
  if (test.matches_nothing) return false;
  const std::uint8_t* after = text.from;
  for (std::size_t k = test.first_piece; k < test.first_piece + test.pieces; ++k) {
    // The characters the wildcards before the piece take, all before the
    // zero byte.
    if (const std::size_t gap = gaps_[k]; gap > 0) {
      if (static_cast<std::size_t>(text.to - after) < gap || std::memchr(after, storage::kTextEnd, gap) != nullptr)
        return false;
      after += gap;
    }
    const LiteralFinder& piece = pieces_[k];
    const std::uint8_t* at = piece.find(after, text.to);
    if (at == text.to) return false;
    after = at + piece.size();
  }
  // The pieces are found before the zero byte, and first at their
  // earliest: if they end past the last field, every place they stand in
  // does.
  return test.pieces == 0 || fields_ == 0 || text.reaches(after);
}

RecordScan::Verdict RecordScan::screen(std::span<const std::uint8_t> record) const {
  if (!active_) return Verdict::kMaybe;
  Text text(record, fields_);
  for (const Line& line : lines_) {
    const std::span<const Test> tests(tests_.data() + line.first_test, line.tests);
    if (!line_holds(tests, [&](std::size_t k) { return holds(tests[k], text); })) return Verdict::kNo;
  }
  return exact_ ? Verdict::kYes : Verdict::kMaybe;
}

bool record_matches(const RecordScan& scan, const SearchKeys& keys, std::span<const std::uint8_t> text,
                    int field_count) {
  switch (scan.screen(text)) {
    case RecordScan::Verdict::kNo:
      return false;
    case RecordScan::Verdict::kYes:
      return true;
    case RecordScan::Verdict::kMaybe:
      break;
  }
  return match_record(keys, text, field_count);
}

}  // namespace fylo::search
