// The six parts of a reference, each made from one field of a reference
// record as a style asks: authors, title, journal, year, volume and pages.
// Every part stays within its buffer of the work area less its NUL.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "refman/reference_style.h"

namespace fylo::refman {

// The buffers of the parts, each with room for its NUL.
inline constexpr std::size_t kAuthorsSize = 256;
inline constexpr std::size_t kTitleSize = 256;
inline constexpr std::size_t kJournalSize = 256;
inline constexpr std::size_t kYearSize = 24;
inline constexpr std::size_t kVolumeSize = 24;
inline constexpr std::size_t kPagesSize = 24;
inline constexpr std::size_t kNamePartsSize = 100;  // the name parts of one author

// The characters taken from a title or journal field, and from a year or
// volume field.
inline constexpr std::size_t kTitleCharacters = 250;
inline constexpr std::size_t kShortPartCharacters = 20;
inline constexpr int kMaxAuthors = 12;

// The name parts of one author, A to L: A the surname, B the comma, C the
// blanks after it, then up to three initials, each a letter (D, G, J), a
// period (E, H, K) and, when another initial follows, a blank (F, I, L).
inline constexpr int kNameParts = 12;
struct NameParts {
  std::array<std::string, kNameParts> parts;
  // The part a pattern letter A-L names.
  const std::string& part(char letter) const { return parts[static_cast<std::size_t>(letter - 'A')]; }
};

// Splits one author line, written as surname, comma, blank and initials or
// first names; a first name written in full gives its initial.
NameParts split_author(std::string_view line);

// Field 1: one author per line, each line ended by a hard line end.
std::string format_authors(std::string_view field, const ReferenceStyle& style);
// Field 2: the initials of the words after the first per the title case
// letter; an at sign before a word keeps it as typed.
std::string format_title(std::string_view field, char title_case);
// Field 3: periods dropped (D) but for one after an at sign; underlined (U
// as second letter).
std::string format_journal(std::string_view field, std::string_view journal_style);
// Fields 4 and 5: the first line, at most 20 characters; the volume in bold
// for style letter B.
std::string format_year(std::string_view field);
std::string format_volume(std::string_view field, char volume_style);
// Field 6: two whole numbers, the first and the last page; F gives the first
// page, C the range with the last page shortened, anything else the range.
std::string format_pages(std::string_view field, char pages_style);

}  // namespace fylo::refman
