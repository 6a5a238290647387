// The parts of a reference, case by case.
#include <gtest/gtest.h>

#include "refman/reference_parts.h"
#include "refman_test_support.h"

namespace fylo::refman {
namespace {

using namespace testing;

// Calls the formatter of each part directly with the text of one field, so no template or record
// layout takes part in the result. Authors need a whole ReferenceStyle, because the pattern, the
// separators and the et al rule act together; the other parts take at most a letter or two of
// style. Every table pairs the field as typed with the text expected in the reference, and
// separate checks with overlong input cover the limits.
TEST(Authors, EtAlRuleAndSeparators) {
  struct Case {
    const char* rule;
    std::string authors;
    std::string expected;
  } cases[] = {
      {"3,1", "Smith, J.\rJones, K.\rBrown, L.", "Smith, J., et al"},
      {"3,1", "Smith, J.\rJones, K.", "Smith, J. and Jones, K."},
      {"", "Smith, J.\rJones, K.\rBrown, L.\rGreen, M.", "Smith, J., Jones, K., Brown, L., and Green, M."},
      {"", "Smith, J.", "Smith, J."},
      {"4,2", "Smith, J.\rJones, K.\rBrown, L.\rGreen, M.", "Smith, J., Jones, K., et al"},
      {"4,2", "Smith, J.\rJones, K.\rBrown, L.", "Smith, J., Jones, K., and Brown, L."},
      // N below 2 disables the rule; a missing M lists everyone.
      {"1,1", "Smith, J.\rJones, K.\rBrown, L.", "Smith, J., Jones, K., and Brown, L."},
      {"3", "Smith, J.\rJones, K.\rBrown, L.", "Smith, J., Jones, K., and Brown, L."},
      // "et al" lines of their own.
      {"", "Smith, J.\ret al.", "Smith, J., et al"},
      {"", "Smith, J.\rJones, K.\ret al", "Smith, J., Jones, K., et al"},
      // An Enter after the last author, a soft line end in a long line.
      {"", "Smith, J.\rJones, K.\r", "Smith, J. and Jones, K."},
      {"", "Smith, J.\rJones, \nK.\n", "Smith, J. and Jones, K."},
      {"", "", ""},
  };
  for (const Case& c : cases) {
    StyleValues v;
    v.pattern = "ABCDEFGH";
    // The rule "N,M" applies from N authors upward and then lists M. With "4,2", four authors give
    // two names and ", et al", while three authors are still listed in full.
    v.et_al = c.rule;
    EXPECT_EQ(format_authors(c.authors, style_of(v)), c.expected) << c.rule << " " << c.authors;
  }
}

// Each letter from A to L copies one piece of the name, in the order of the pattern, so "DEGHA"
// puts the surname last. "John" yields the initial J and a period that was never typed. A name
// without a comma is all piece A. With four initials the twelve pieces run out after the third,
// and the D is dropped.
TEST(Authors, PatternPicksNameParts) {
  struct Case {
    const char* pattern;
    const char* author;
    const char* expected;
  } cases[] = {
      {"ABCDEFGH", "Smith, J.R.", "Smith, J. R."},
      {"DEGHA", "Smith, J.R.", "J.R.Smith"},
      {"ABCDE", "Smith, John", "Smith, J."},
      {"ABCDEFGHIJKL", "Smith, J. R.", "Smith, J. R."},
      {"ABCDEFGHIJKL", "Smith,  A.B.C.D.", "Smith,  A. B. C. "},
      {"A DG", "Smith, John Robert", "SmithJ"},  // only letters A-L count
      {"DEFGHIJKLA", "Smith, J.R.", "J. R.Smith"},
      {"ABC", "World Health Organization", "World Health Organization"},
      {"abcd", "Smith, J.", ""},
  };
  for (const Case& c : cases) {
    StyleValues v;
    v.pattern = c.pattern;
    EXPECT_EQ(format_authors(c.author, style_of(v)), c.expected) << c.pattern << " " << c.author;
  }
}

// Piece F is a space although "J.R." has none: it is put between the initials, and a pattern that
// wants them close together leaves F out, as "DEGHA" does. Pieces the name does not fill are
// empty.
TEST(Authors, NamePartsOfOneAuthor) {
  const NameParts name = split_author("Smith, J.R.");
  const char* expected[kNameParts] = {"Smith", ",", " ", "J", ".", " ", "R", ".", "", "", "", ""};
  for (int i = 0; i < kNameParts; ++i) EXPECT_EQ(name.parts[i], expected[i]) << static_cast<char>('A' + i);
}

TEST(Authors, TwelveLongAuthorsStayWithinTheirBuffers) {
  std::string field;
  for (int i = 0; i < 14; ++i) field += (i ? "\r" : "") + std::string(190, 'a' + i) + ", J.R.K.";
  StyleValues v;
  // The pattern names every piece twice, so each author gives about double what split_author
  // keeps, and the list overflows long before the last author.
  v.pattern = "ABCDEFGHIJKLABCDEFGHIJKL";
  const std::string authors = format_authors(field, style_of(v));
  EXPECT_EQ(authors.size(), kAuthorsSize - 1);
  // The list is cut at its end; the first author stays in front.
  EXPECT_EQ(authors.substr(0, 5), "aaaaa");
  // One author's parts fill at most the 99 characters of the scratch area.
  const NameParts name = split_author(field.substr(0, field.find('\r')));
  std::size_t total = 0;
  for (const std::string& p : name.parts) total += p.size();
  EXPECT_EQ(total, kNamePartsSize - 1);
  // Authors past the twelfth are not taken.
  std::string many;
  for (int i = 0; i < 13; ++i) many += std::string(i ? "\r" : "") + static_cast<char>('A' + i) + ", X.";
  v.pattern = "A";
  v.last = "&";
  // Thirteen authors, A to M, are given. M is ignored, so L counts as the last one and takes the
  // "&" before it.
  EXPECT_EQ(format_authors(many, style_of(v)), "A, B, C, D, E, F, G, H, I, J, K&L");
}

// The first word is never changed, even with U. An at sign is dropped and shields only the
// character right after it: in "@Paris" that keeps the capital, while in "mice@ and" it is spent
// on the space and "and" still becomes "And". Line ends are dropped and the spaces typed are kept.
TEST(Title, CaseOfLaterWords) {
  struct Case {
    const char* style;
    std::string title;
    std::string expected;
  } cases[] = {
      {"U", "the cat sat", "the Cat Sat"},
      {"L", "The Cat in @Paris", "The cat in Paris"},
      {"", "The Cat in @Paris", "The Cat in Paris"},
      {"X", "the cat", "the cat"},
      {"U", "a study of\n the brain\r", "a Study Of The Brain"},
      {"U", "mice@ and  men 2", "mice And  Men 2"},
      {"U", "@the cat", "the Cat"},
  };
  for (const Case& c : cases) {
    // For an empty style this reads the string's terminating zero, which matches no case letter
    // and leaves the words alone.
    const char letter = c.style[0];
    EXPECT_EQ(format_title(c.title, letter), c.expected) << c.style << " " << c.title;
  }
  EXPECT_EQ(format_title(std::string(600, 'x'), 'U').size(), kTitleCharacters);
}

// The first letter decides about periods and the second about underlining. With D a period goes
// unless an at sign stands directly before it, so "Acta @." keeps its period, but "@Natl." loses
// the one at the end.
TEST(Journal, PeriodsAndUnderline) {
  struct Case {
    const char* style;
    std::string journal;
    std::string expected;
  } cases[] = {
      {"D", "J. Chem. Phys.", "J Chem Phys"},
      {"D", "Acta @.", "Acta ."},
      {"N", "J. Chem. Phys.", "J. Chem. Phys."},
      {"DU", "Proc. @Natl.", kUnderlineOn + "Proc Natl" + kUnderlineOff},
      {"NU", "Nature", kUnderlineOn + "Nature" + kUnderlineOff},
      {"", "Nat.\r Med.", "Nat. Med."},
  };
  for (const Case& c : cases) EXPECT_EQ(format_journal(c.journal, c.style), c.expected) << c.style << c.journal;
  // The limit counts the journal's text alone; the two underline codes, one byte each, come on
  // top. Bold codes around a volume are counted the same way.
  EXPECT_EQ(format_journal(std::string(600, 'x'), "NU").size(), kTitleCharacters + 2);
}

TEST(YearAndVolume, FirstLineOfAtMostTwentyCharacters) {
  EXPECT_EQ(format_year("1987\rsecond line"), "1987");
  EXPECT_EQ(format_year(std::string(30, '9')), std::string(20, '9'));
  EXPECT_EQ(format_volume("12", 'B'), kBoldOn + "12" + kBoldOff);
  EXPECT_EQ(format_volume("12", 'N'), "12");
  EXPECT_EQ(format_volume(std::string(30, '7'), 'B').size(), kShortPartCharacters + 2);
}

// C drops the leading digits that both numbers share, but only when they are equally long:
// 1234-1240 gives 40, while 99-101 stays whole. The last digit always remains, so 123-123 gives
// 123-3. The range is rebuilt from the numbers read, which is why "45 52" gains a hyphen.
TEST(Pages, FirstShortenedAndFullRanges) {
  struct Case {
    char style;
    const char* pages;
    const char* expected;
  } cases[] = {
      {'C', "123-129", "123-9"},
      {'F', "123-129", "123"},
      {'N', "123-129", "123-129"},
      {'C', "1234-1240", "1234-40"},
      {'C', "99-101", "99-101"},
      {'C', "123-9", "123-9"},
      {'C', "123-123", "123-3"},
      {'N', " 45 - 52", "45"},  // the second number needs its sign next to its digits
      {'N', "45 52", "45-52"},
      // A single page is that page alone, not the page and "-0".
      {'N', "123", "123"},
      {'C', "123", "123"},
      {'F', "123", "123"},
      {'N', "123-0", "123-0"},
      // Text that is not a page number stays as typed.
      {'C', "e1234", "e1234"},
      {'N', "", ""},
      {'N', "in press\rsoon", "in press"},
      // Numbers too long for a whole number are held to nine digits.
      {'N', "123456789012345-2", "999999999-2"},
      {'N', "1-99999999999999999", "1-999999999"},
  };
  for (const Case& c : cases) EXPECT_EQ(format_pages(c.pages, c.style), c.expected) << c.style << " " << c.pages;
}

}  // namespace
}  // namespace fylo::refman
