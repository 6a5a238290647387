// The title, journal, year and volume of a reference.
#include "refman/bounded_text.h"
#include "refman/record_fields.h"
#include "refman/reference_parts.h"
#include "storage/record_text.h"

namespace fylo::refman {
namespace {

constexpr char kProtect = '@';  // keeps the word or period after it as typed

bool is_control(char c) { return static_cast<unsigned char>(c) < 32; }

char recase(char c, char title_case) {
  if (title_case == 'U' && c >= 'a' && c <= 'z') return static_cast<char>(c - 'a' + 'A');
  if (title_case == 'L' && c >= 'A' && c <= 'Z') return static_cast<char>(c - 'A' + 'a');
  return c;
}

std::string short_part(std::string_view field) {
  return std::string(first_line(field).substr(0, kShortPartCharacters));
}

}  // namespace

std::string format_title(std::string_view field, char title_case) {
  BoundedText out(kTitleCharacters);
  bool after_blank = false;  // the field's first character starts no word
  for (char c : field) {
    // Line ends of a title typed over several lines go.
    if (is_control(c)) continue;
    if (c == kProtect) {
      if (after_blank) after_blank = false;  // the word after it stays as typed
      continue;
    }
    out.put(after_blank ? recase(c, title_case) : c);
    after_blank = c == ' ';
  }
  return out.str();
}

std::string format_journal(std::string_view field, std::string_view journal_style) {
  const bool drop_periods = !journal_style.empty() && journal_style[0] == 'D';
  const bool underline = journal_style.size() > 1 && journal_style[1] == 'U';
  BoundedText name(kTitleCharacters);
  bool protected_period = false;
  for (char c : field) {
    if (is_control(c)) continue;
    if (c == kProtect) {
      protected_period = true;
      continue;
    }
    if (!(drop_periods && c == '.' && !protected_period)) name.put(c);
    protected_period = false;
  }
  if (!underline) return name.str();
  return static_cast<char>(storage::kUnderlineOn) + name.str() + static_cast<char>(storage::kUnderlineOff);
}

std::string format_year(std::string_view field) { return short_part(field); }

std::string format_volume(std::string_view field, char volume_style) {
  if (volume_style != 'B') return short_part(field);
  return static_cast<char>(storage::kBoldOn) + short_part(field) + static_cast<char>(storage::kBoldOff);
}

}  // namespace fylo::refman
