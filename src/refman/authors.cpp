// The authors of a reference: each author line split into its name parts,
// the parts the author pattern names joined with the style's separators, and
// the et-al rule.
#include <vector>

#include "refman/bounded_text.h"
#include "refman/reference_parts.h"
#include "storage/record_text.h"

namespace fylo::refman {
namespace {

constexpr std::string_view kEtAl = ", et al";
constexpr std::string_view kAuthorSeparator = ", ";

// The name parts share the one scratch area of an author.
class NameWriter {
 public:
  explicit NameWriter(NameParts& name) : name_(name) {}
  void put(char letter, char c) {
    if (room_ == 0) return;
    name_.parts[static_cast<std::size_t>(letter - 'A')].push_back(c);
    --room_;
  }

 private:
  NameParts& name_;
  std::size_t room_ = kNamePartsSize - 1;
};

bool is_blank(char c) { return c == ' '; }
bool above_blank(char c) { return static_cast<unsigned char>(c) > ' '; }

// The author lines of the field, at most 12: control bytes other than the
// hard line ends are dropped (a soft line end only marks a wrap), and a line
// with nothing on it (an Enter typed after the last author) is no author.
std::vector<std::string> author_lines(std::string_view field) {
  std::vector<std::string> lines;
  std::string line;
  auto close_line = [&] {
    for (char c : line)
      if (above_blank(c)) {
        lines.push_back(line);
        break;
      }
    line.clear();
  };
  for (char c : field) {
    if (lines.size() == kMaxAuthors) break;
    if (c == static_cast<char>(storage::kHardLineEnd))
      close_line();
    else if (static_cast<unsigned char>(c) >= 32)
      line.push_back(c);
  }
  if (lines.size() < kMaxAuthors) close_line();
  return lines;
}

}  // namespace

NameParts split_author(std::string_view line) {
  NameParts name;
  NameWriter out(name);
  std::size_t i = 0;
  const std::size_t n = line.size();
  for (; i < n && line[i] != ','; ++i) out.put('A', line[i]);
  if (i < n) {
    out.put('B', ',');
    for (++i; i < n && is_blank(line[i]); ++i) out.put('C', ' ');
  }
  constexpr char kInitialParts[3][3] = {{'D', 'E', 'F'}, {'G', 'H', 'I'}, {'J', 'K', 'L'}};
  for (const auto& parts : kInitialParts) {
    if (i >= n) break;
    out.put(parts[0], line[i++]);
    out.put(parts[1], '.');
    // Another initial follows a period only, and blanks after the period
    // ("J. R." as well as "J.R.") are not part of it.
    if (i >= n || line[i] != '.') break;
    std::size_t next = i + 1;
    while (next < n && is_blank(line[next])) ++next;
    if (next >= n || !above_blank(line[next])) break;
    out.put(parts[2], ' ');
    i = next;
  }
  return name;
}

std::string format_authors(std::string_view field, const ReferenceStyle& style) {
  const std::vector<std::string> lines = author_lines(field);
  const int n = static_cast<int>(lines.size());
  const std::string& pattern = style.value(StyleValue::kAuthorPattern);
  BoundedText out(kAuthorsSize - 1);
  for (int i = 1; i <= n; ++i) {
    const NameParts name = split_author(lines[static_cast<std::size_t>(i - 1)]);
    if (i > 1) {
      if (n >= style.et_al.authors && i > style.et_al.listed) {
        out.put(kEtAl);
        break;
      }
      if (name.part('A').starts_with("et ")) {  // an "et al" line of its own
        out.put(kEtAl);
        continue;
      }
      if (n == 2)
        out.put(style.value(StyleValue::kTwoAuthors));
      else if (i < n)
        out.put(kAuthorSeparator);
      else
        out.put(style.value(StyleValue::kBeforeLastAuthor));
    }
    for (char letter : pattern)
      if (letter >= 'A' && letter <= 'L') out.put(name.part(letter));
  }
  return out.str();
}

}  // namespace fylo::refman
