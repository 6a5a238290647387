// After copies, moves and erasures by keys (within a file and between two
// files, sorted and in file order), a search through the index finds in
// each file exactly the records that matching every record finds.
#include <gtest/gtest.h>

#include <random>

#include "search/record_matcher.h"
#include "search/search_test_support.h"
#include "transfer_scenario.h"

namespace fylo::testing {
namespace {

using namespace fylo::console::keys;

// Records and search keys draw from the same short list, so that keys can match. The longest words
// have six letters, so a record of three fields takes at most 3 * 27 + 4 = 85 bytes and fits in
// 256 with its zero byte.
const std::vector<std::string> kWords = {"john",  "smith", "mary",  "jones",  "paris", "rome", "oslo",
                                         "river", "garden", "bread", "coffee", "anna",  "x",    "market"};
const std::vector<std::string> kFields = {"Name", "City", "Notes"};

class Random {
 public:
  explicit Random(unsigned seed) : random_(seed) {}
  // Gives 0 to n - 1, so n must be above zero.
  int below(int n) { return static_cast<int>(random_() % static_cast<unsigned>(n)); }
  const std::string& word() { return kWords[static_cast<std::size_t>(below(static_cast<int>(kWords.size())))]; }
  std::string record(int fields) {
    std::string text;
    // A file without fields still gets one text. w starts at 0 to 3, which makes one to four words
    // a field, so no record starts out empty.
    for (int k = 1; k <= std::max(fields, 1); ++k) {
      if (k != 1) text += "\x12\r";
      for (int w = below(4); w >= 0; --w) text += word() + (w == 0 ? "" : " ");
    }
    return text;
  }
  // A range of 1 to `count` records as typed at the From and To prompts.
  std::string range(int count) {
    // With count 40, from 38 and a draw of 5, min(40, 43) ends the range at 40. A range holds at
    // most six records.
    const int from = 1 + below(count);
    return std::to_string(from) + "\r" + std::to_string(std::min(count, from + below(6))) + "\r";
  }

 private:
  std::mt19937 random_;
};

struct Case {
  int fields;
  int density;
};

class TransferDifferential : public ::testing::TestWithParam<Case> {};

// After ten random operations each index is checked in two ways: its signature blocks against the
// records, and the results of searches against match_record run over the same records.
TEST_P(TransferDifferential, TheIndexFindsExactlyWhatReadingEveryRecordFinds) {
  const Case c = GetParam();
  Random random(static_cast<unsigned>(31 * c.density + c.fields));
  CardForm form;
  form.size = 256;
  form.density = c.density;
  form.field_names.assign(kFields.begin(), kFields.begin() + c.fields);
  std::vector<std::string> a, b;
  for (int n = 0; n < 40; ++n) a.push_back(random.record(c.fields));
  for (int n = 0; n < 10; ++n) b.push_back(random.record(c.fields));
  CardForm out_form{true, 32, {}, 1};

  Scenario s;
  s.dir().write("A.FYL", card_file("A", form, a));
  s.dir().write("B.FYL", card_file("B", form, b));
  Scenario made;
  made.run(kPastTitle + "FO" + build_keys("OUT", out_form) + Esc);
  s.dir().write("OUT.FYL", made.dir().read("OUT.FYL"));
  s.dir().write("OUT.MAP", made.dir().read("OUT.MAP"));
  const std::string density = std::to_string(c.density);
  s.run(kPastTitle + "FO" "A\r" "B\r" + Esc + "I1" + density + "I2" + density + Esc);

  // Ten operations; every range lies within the records both files start with.
  std::string operations;
  for (int op = 0; op < 10; ++op) {
    switch (random.below(5)) {
      case 0: operations += "R" "11" "E" + random.range(40) + Esc; break;
      case 1: operations += "R" "11" + std::string(random.below(2) ? "M" : "C") + random.range(40) +
                            std::to_string(1 + random.below(41)) + "\r" + Esc + Esc; break;
      case 2: operations += "R" "12" + std::string(random.below(2) ? "M" : "C") + random.range(40) + "\r" "n" + Esc; break;
      case 3: operations += "R" "21" "M" + random.range(10) + "\r" "y" + (c.fields ? "cb" : "") + Esc; break;
      default: operations += "R" "12" "C" + random.range(40) + "1\r" "y" + (c.fields ? "a\r" : "") + Esc; break;
    }
    // Ends the operation back in the Files menu, where the next R must be typed.
    operations += Esc;
  }
  s.run(kPastTitle + "FO" "A\r" "B\r" + Esc + operations + Esc);

  // The operations must have changed both files, or the test proves little.
  ASSERT_NE(fixed_texts(s.dir().read("A.FYL"), 256), a);
  // Only the operations typed as "12" add to B, so a new seed that draws none of them fails here.
  ASSERT_GT(fixed_texts(s.dir().read("B.FYL"), 256).size(), b.size());

  const std::string empty_out = s.dir().read("OUT.FYL");
  const std::string empty_map = s.dir().read("OUT.MAP");
  for (int f = 1; f <= 2; ++f) {
    const std::string name = f == 1 ? "A" : "B";
    const std::vector<std::string> records = fixed_texts(s.dir().read(name + ".FYL"), 256);
    // Densities 1, 3 and 5 give 1, 4 and 16 strings a record. Empty texts must stay in records,
    // because the check goes by record number.
    expect_signatures_of(s.dir().read(name + ".MAP"), records, 1 << (c.density - 1), true, name);
    for (int trial = 0; trial < 8; ++trial) {
      const std::string key = random.word() + (random.below(2) ? "|" + random.word() : "&" + random.word());
      search::SearchKeys keys;
      search::testing::type_line(keys, 0, key);
      keys.parse_search_keys(c.fields);
      std::vector<std::string> expected;
      for (const std::string& r : records)
        if (!r.empty() && search::match_record(keys, search::testing::bytes(r + '\0'), c.fields)) expected.push_back(r);
      s.dir().write("OUT.FYL", empty_out);
      s.dir().write("OUT.MAP", empty_map);
      // OUT is opened third, so "F3" makes it the output file and "OF" sends the found records
      // there. OUT was put back to empty first, so it holds this trial's records alone.
      s.run(kPastTitle + "FO" "A\r" "B\r" "OUT\r" + Esc + Esc + "S" + std::to_string(f) + F4 + "F3" "OF" "MA" "DT" "Q" +
            key + "\r" + Esc);
      const std::string out = s.dir().read("OUT.FYL");
      std::vector<std::string> found;
      // Texts start at byte 256 and end at a zero byte. "john" at 256 has its zero at 260, so p
      // moves to 261; further zeros there give end == p and are skipped one by one as padding.
      for (std::size_t p = 256; p < out.size();) {
        const std::size_t end = out.find('\0', p);
        if (end != p) found.push_back(out.substr(p, end - p));
        p = end == std::string::npos ? out.size() : end + 1;
      }
      EXPECT_EQ(found, expected) << name << ": " << key;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(FieldsAndDensities, TransferDifferential,
                         ::testing::Values(Case{0, 1}, Case{3, 1}, Case{0, 3}, Case{3, 5}));

}  // namespace
}  // namespace fylo::testing
