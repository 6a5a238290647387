// Matching a record: a folded copy of its text, cut into fields, against the
// field lines and the Global line.
#include "search/record_matcher.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "search/case_fold.h"
#include "storage/field_split.h"
#include "storage/record_text.h"

namespace fylo::search {
namespace {

using Text = std::span<const std::uint8_t>;

bool found_in(const SubKey& key, Text field) { return key.pattern.find_in(field) >= 0; }

}  // namespace

bool match_record(const SearchKeys& keys, std::span<const std::uint8_t> text, int field_count) {
  // The match copy, folded; its zero byte ends the last field.
  std::array<std::uint8_t, storage::kMaxTextLength + 1> copy;
  const std::size_t limit = std::min(text.size(), storage::kMaxTextLength);
  const void* end = limit == 0 ? nullptr : std::memchr(text.data(), storage::kTextEnd, limit);
  const std::size_t length = end ? static_cast<std::size_t>(static_cast<const std::uint8_t*>(end) - text.data()) : limit;
  fold_text(text.data(), length, copy.data());
  copy[length] = storage::kTextEnd;
  const Text whole(copy.data(), length + 1);

  const int fields = std::clamp(field_count, 0, kMaxFieldLines);
  // Left unset without fields: clearing a table of pointers took longer
  // than matching most records.
  storage::FieldPointers pointers;
  if (fields > 0) pointers = storage::split_fields(whole);
  auto field = [&](int k) -> Text {
    if (fields == 0) {
      // Without fields a separator byte is just a character.
      const std::size_t start = std::min(storage::text_start(whole), length);
      return whole.subspan(start, length - start);
    }
    const std::uint8_t* p = pointers[static_cast<std::size_t>(k)];
    return {p, storage::field_length(p)};
  };

  const std::span<const SubKey> global = keys.sub_keys(kGlobalLine);
  std::array<bool, kMaxSubKeys> found{};
  bool global_done = global.empty();
  const int lines = std::max(fields, 1);
  for (int k = 1; k <= lines; ++k) {
    const Text f = field(k);
    const std::span<const SubKey> line = keys.sub_keys(k);
    if (!line_holds(line, [&](std::size_t s) { return found_in(line[s], f); })) return false;
    if (global_done) continue;
    for (std::size_t g = 0; g < global.size(); ++g)
      if (!found[g]) found[g] = found_in(global[g], f);
    global_done = line_holds(global, [&](std::size_t g) { return found[g]; });
  }
  return global_done;
}

}  // namespace fylo::search
