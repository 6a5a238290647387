// Building the probe list from the parsed key lines.
#include "search/probe_list.h"

#include <algorithm>

#include "index/signature.h"

namespace fylo::search {
namespace {

constexpr std::uint8_t kFirstPlain = 33;
constexpr std::uint8_t kLastPlain = 128;

bool plain(std::uint8_t c) {
  return c >= kFirstPlain && c <= kLastPlain && c != '?' && c != '*' && c != '+' && c != '\\';
}

std::size_t code_count(std::span<const std::uint8_t> sub_key) {
  const std::size_t run = trigram_run(sub_key);
  return run < 3 ? 0 : run - 2;
}

// One key line's entries, its line mark first when it is not the Global line.
class LineProbes {
 public:
  void push(std::uint16_t entry) {
    if (size_ < entries_.size()) entries_[size_++] = entry;
  }
  std::span<const std::uint16_t> entries() const { return std::span(entries_).first(size_); }

 private:
  // A line of 64 characters needs at most 64 entries and its mark.
  std::array<std::uint16_t, kKeyLength + 1> entries_{};
  std::size_t size_ = 0;
};

// The entries of line i with at most `cap` trigram codes per sub-key.
LineProbes line_probes(const SearchKeys& keys, int i, std::size_t cap) {
  LineProbes line;
  if (i != kGlobalLine) line.push(probe::kLineMark);
  const std::span<const SubKey> subs = keys.sub_keys(i);
  for (std::size_t k = 0; k < subs.size(); ++k) {
    const std::span<const std::uint8_t> text = keys.sub_key_text(i, subs[k]);
    const std::size_t codes = std::min(code_count(text), cap);
    for (std::size_t j = 0; j < codes; ++j) {
      line.push(static_cast<std::uint16_t>(index::trigram_code(
          index::fold_character(text[j]), index::fold_character(text[j + 1]), index::fold_character(text[j + 2]))));
    }
    if (k + 1 < subs.size()) line.push(subs[k + 1].joined_by == kOrOperator ? probe::kOr : probe::kAnd);
  }
  return line;
}

// Whether some "|" alternative of line i has no probes: the line then lets
// every record through, and its entries would only take room from others.
bool passes_everything(const SearchKeys& keys, int i) {
  bool group_has_codes = false;
  for (const SubKey& key : keys.sub_keys(i)) {
    if (key.joined_by == kOrOperator) {
      if (!group_has_codes) return true;
      group_has_codes = false;
    }
    group_has_codes = group_has_codes || code_count(keys.sub_key_text(i, key)) > 0;
  }
  return !group_has_codes;
}

}  // namespace

bool ProbeList::append(std::span<const std::uint16_t> run) {
  if (run.size() > kProbeListSize - 1 - size_) return false;
  std::copy(run.begin(), run.end(), entries_.begin() + static_cast<std::ptrdiff_t>(size_));
  size_ += run.size();
  entries_[size_] = probe::kEnd;
  return true;
}

std::size_t trigram_run(std::span<const std::uint8_t> sub_key) {
  std::size_t n = 0;
  while (n < sub_key.size() && plain(sub_key[n])) ++n;
  if (n > 0 && n < sub_key.size() && sub_key[n] == '*') --n;
  return n;
}

ProbeList build_probe_list(const SearchKeys& keys, int field_count) {
  ProbeList list;
  const int last = std::clamp(field_count, 0, kMaxFieldLines);
  for (int i = 0; i <= last; ++i) {
    const std::span<const SubKey> subs = keys.sub_keys(i);
    // A line with an alternative that has no probes tests nothing.
    if (subs.empty() || passes_everything(keys, i)) continue;
    if (list.append(line_probes(keys, i, kKeyLength).entries())) continue;
    // Too long for what is left: keep fewer codes of each sub-key, or leave
    // the line to the matcher.
    std::size_t most = 0;
    for (const SubKey& key : subs) most = std::max(most, code_count(keys.sub_key_text(i, key)));
    for (std::size_t cap = most; cap-- > 1;)
      if (list.append(line_probes(keys, i, cap).entries())) break;
  }
  return list;
}

}  // namespace fylo::search
