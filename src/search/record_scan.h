// The search's first look at a record: the plain pieces of its sub-keys
// looked for in the raw text, letters in either case, with no folded copy
// and no fields cut. A record without them cannot match (the verdict is
// "no"); where every sub-key is a plain string, or (without fields) plain
// strings apart by wildcards that take any run, the look is the whole answer
// ("yes"); otherwise the record matcher decides ("maybe"). The verdict is
// never "no" for a record that match_record takes, nor "yes" for one it
// does not.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "search/literal_finder.h"
#include "search/search_keys.h"

namespace fylo::search {

class RecordScan {
 public:
  enum class Verdict : std::uint8_t { kNo, kYes, kMaybe };

  RecordScan() = default;  // decides nothing: every record is "maybe"
  // For the keys as parsed, matched against a file with field_count fields
  // (as match_record takes them).
  RecordScan(const SearchKeys& keys, int field_count);

  // A record's stored text, up to its zero byte (at most 4800 bytes).
  Verdict screen(std::span<const std::uint8_t> text) const;

 private:
  // A sub-key: its pieces, in order; none for the empty sub-key, which
  // matches nothing.
  struct Test {
    std::uint16_t first_piece = 0;
    std::uint8_t pieces = 0;
    char joined_by = kAndOperator;
    bool matches_nothing = false;
  };
  struct Line {
    std::uint16_t first_test = 0;
    std::uint8_t tests = 0;
  };
  class Text;
  bool holds(const Test& test, Text& text) const;

  std::vector<LiteralFinder> pieces_;
  std::vector<std::uint8_t> gaps_;  // each piece's Pattern::gap_before
  std::vector<Test> tests_;
  std::vector<Line> lines_;
  bool active_ = false;
  bool exact_ = false;
  int fields_ = 0;
};

// Whether the record matches the keys: the scan's verdict, and the record
// matcher where the scan cannot tell.
bool record_matches(const RecordScan& scan, const SearchKeys& keys, std::span<const std::uint8_t> text,
                    int field_count);

}  // namespace fylo::search
