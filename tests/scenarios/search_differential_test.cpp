// The whole search against a plain loop: for generated card files (fixed
// and VLR, with and without fields, at every index density) and generated
// keys, the records that the Search command finds through the index, in
// automatic mode with every found record written to an output file, are
// exactly the records that match_record accepts when every record is read.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "search/record_matcher.h"
#include "search/search_test_support.h"
#include "edit_scenario.h"
#include "search_scenario.h"

namespace fylo::testing {
namespace {

using namespace fylo::console::keys;

const std::vector<std::string> kVocabulary = {
    "john", "smith", "smyth", "Smithson", "philadelphia", "baltimore", "colour", "color", "aaab", "ab", "a", "x",
    "JOHN", "mississippi", "abracadabra", "caf\x82", "\xC1lpha", "\xC9t\xC9", "na\xEFve", "\x80\x80x", "what?",
    "2*3+4", "back\\slash", "o'neil", "e-mail", "banana", "bananas", "anna", "nana", "river", "market", "garden",
};
const std::vector<std::string> kFieldNames = {"Name", "Street", "City", "Notes"};

class Generator {
 public:
  explicit Generator(unsigned seed) : random_(seed) {}
  int below(int n) { return static_cast<int>(random_() % static_cast<unsigned>(n)); }
  bool chance(int percent) { return below(100) < percent; }

  std::string words(int most) {
    std::string text;
    const int n = 1 + below(most);
    const char* separators[] = {" ", " ", " ", ", ", "\r", "\n", "  "};
    for (int w = 0; w < n; ++w) {
      if (w != 0) text += separators[below(7)];
      text += kVocabulary[static_cast<std::size_t>(below(static_cast<int>(kVocabulary.size())))];
    }
    return text;
  }

  // A record text without its zero byte; at most about 900 bytes.
  std::string record(int fields) {
    std::string text;
    if (chance(10)) {
      text += '\x05';
      text += static_cast<char>(1 + below(60));
      text += static_cast<char>(62 + below(16));
    }
    const int most = chance(10) ? 60 : 8;
    for (int k = 1; k <= std::max(fields, 1); ++k) {
      if (k != 1) text += "\x12\r";
      if (fields == 0 || !chance(10)) text += words(most);
    }
    return text.substr(0, 900);
  }

  // A sub-key: a piece of a record's text, bent now and then.
  std::string sub_key(const std::string& source) {
    // Now and then a word that no record holds, which the index should rule out.
    if (chance(6)) return chance(50) ? "xylophone" : "Quixotic";
    if (source.empty() || chance(8)) return kVocabulary[static_cast<std::size_t>(below(static_cast<int>(kVocabulary.size())))];
    const int longest = std::min<int>(10, static_cast<int>(source.size()));
    const std::size_t length = static_cast<std::size_t>(1 + below(longest));
    const std::size_t at = static_cast<std::size_t>(below(static_cast<int>(source.size() - length + 1)));
    std::string key;
    for (const char c : source.substr(at, length)) {
      if (c == '\x12' || c == '&' || c == '|' || c == '\x05' || static_cast<unsigned char>(c) < 32) continue;
      if ((c == '?' || c == '*' || c == '+' || c == '\\') && chance(70)) key += '\\';
      key += chance(20) && c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c;
    }
    for (int b = below(3); b > 0 && !key.empty(); --b) {
      const std::size_t p = static_cast<std::size_t>(below(static_cast<int>(key.size())));
      switch (below(6)) {
        case 0: key[p] = '?'; break;
        case 1: key.insert(p + 1, 1, '*'); break;
        case 2: key.insert(p + 1, 1, '+'); break;
        case 3: key.insert(0, 1, '*'); break;
        case 4: key.replace(p, 1, "?*"); break;
        default: key.insert(p, std::string(1, static_cast<char>('a' + below(26))) + "*"); break;
      }
    }
    return key;
  }

  std::string line(const std::string& source) {
    std::string text;
    const int n = 1 + (chance(70) ? 0 : below(3));
    for (int k = 0; k < n; ++k) {
      if (k != 0) text += chance(60) ? '&' : '|';
      text += sub_key(source);
    }
    return text.substr(0, search::kKeyLength);
  }

 private:
  std::mt19937 random_;
};

// The text of field k of a record (1-based; the whole text without fields).
std::string field_of(const std::string& record, int k, int fields) {
  std::string text = record;
  if (!text.empty() && text[0] == '\x05') text = text.substr(3);
  if (fields == 0) return text;
  for (int i = 1; i < k; ++i) {
    const std::size_t sep = text.find('\x12');
    if (sep == std::string::npos) return "";
    text = text.substr(std::min(sep + 2, text.size()));
  }
  return text.substr(0, text.find('\x12'));
}

// The records of a VLR file: the texts between runs of zero bytes.
std::vector<std::string> vlr_records(const std::string& file) {
  std::vector<std::string> records;
  std::size_t p = 256;
  while (p < file.size()) {
    if (file[p] == '\0') {
      ++p;
      continue;
    }
    const std::size_t end = file.find('\0', p);
    records.push_back(file.substr(p, end - p));
    p = end == std::string::npos ? file.size() : end;
  }
  return records;
}

struct Case {
  bool vlr;
  int fields;
  int density;
};

class SearchDifferential : public ::testing::TestWithParam<Case> {};

TEST_P(SearchDifferential, TheIndexFindsExactlyWhatReadingEveryRecordFinds) {
  const Case c = GetParam();
  Generator gen(static_cast<unsigned>(100 * c.density + 10 * c.fields + (c.vlr ? 1 : 0)));
  CardForm form;
  form.vlr = c.vlr;
  form.size = c.vlr ? 32 : 1024;
  form.density = c.density;
  form.field_names.assign(kFieldNames.begin(), kFieldNames.begin() + c.fields);
  std::vector<std::string> records;
  for (int n = 0; n < 300; ++n) records.push_back(gen.record(c.fields));

  Scenario s;
  s.dir().write("CARDS.FYL", card_file("CARDS", form, records));
  CardForm out_form;
  out_form.vlr = true;
  out_form.size = 32;
  Scenario made;
  made.run(kPastTitle + "FO" + build_keys("OUT", out_form) + Esc);
  const std::string empty_out = made.dir().read("OUT.FYL");
  const std::string empty_map = made.dir().read("OUT.MAP");
  s.run(kPastTitle + "FO" "cards\r" + Esc + "I" + std::to_string(c.density) + Esc);
  ASSERT_EQ(s.text(2).substr(0, 37), " 1   CARDS.FYL          Fylo      Sig");

  const std::string options = F4 + "F2" "OF" "MA" "DT" "Q";
  int well_screened = 0;
  for (int trial = 0; trial < 40; ++trial) {
    const std::string& source = records[static_cast<std::size_t>(gen.below(static_cast<int>(records.size())))];
    std::vector<std::string> lines(static_cast<std::size_t>(c.fields + 1));
    for (int line = 0; line <= c.fields; ++line) {
      if (!gen.chance(line == 0 ? (c.fields == 0 ? 100 : 60) : 40)) continue;
      const int from = line == 0 ? 1 + gen.below(std::max(c.fields, 1)) : line;
      lines[static_cast<std::size_t>(line)] = gen.line(field_of(source, from, c.fields));
    }
    std::string typed;
    search::SearchKeys keys;
    for (int line = 0; line <= c.fields; ++line) {
      typed += lines[static_cast<std::size_t>(line)] + (line < c.fields ? Down : Enter);
      search::testing::type_line(keys, line, lines[static_cast<std::size_t>(line)]);
    }
    keys.parse_search_keys(c.fields);
    std::vector<std::string> expected;
    for (const std::string& r : records)
      if (search::match_record(keys, search::testing::bytes(r + '\0'), c.fields)) expected.push_back(r);

    s.dir().write("OUT.FYL", empty_out);
    s.dir().write("OUT.MAP", empty_map);
    // Through file 1 in automatic mode; Esc at the prompt for file 2 shows the counts.
    s.run(kPastTitle + "FO" "cards\r" "out\r" + Esc + Esc + "S" "1" + options + typed + Esc);
    const std::string shown = "\"" + lines[0] + "\" on a file of " + std::to_string(c.fields) + " fields";
    ASSERT_EQ(vlr_records(s.dir().read("OUT.FYL")), expected) << shown;
    ASSERT_EQ(s.text(23).substr(0, 32), ("Records found: " + std::to_string(expected.size())).append(17, ' ').substr(0, 32))
        << shown;
    long searched = 0, screened = 0;
    ASSERT_EQ(std::sscanf(s.text(23).c_str() + 32, "Records searched: %ld   Records screened: %ld", &searched, &screened), 2);
    EXPECT_EQ(searched, static_cast<long>(records.size()));
    EXPECT_GE(screened, static_cast<long>(expected.size()));
    if (screened * 2 < searched) ++well_screened;
  }
  // The index must have screened records out, or the test proves nothing.
  EXPECT_GE(well_screened, 4);
}

// Records edited and added after the index was built, and the signature
// cache that followed them: a search in the same run, and one in the next,
// finds exactly what reading every record finds.
TEST(SearchAfterEdits, FindsWhatReadingEveryRecordFinds) {
  using edit_keys::kEnd;
  Generator gen(42);
  CardForm form;
  form.vlr = true;
  form.size = 32;
  std::vector<std::string> records;
  for (int n = 0; n < 200; ++n) records.push_back(gen.record(0));
  Scenario s;
  s.dir().write("CARDS.FYL", card_file("CARDS", form, records));
  s.run(kPastTitle + "FO" "cards\r" + Esc + "I1" + Esc);
  ASSERT_FALSE(std::filesystem::is_empty(s.cache_dir().path() + "/fylo")) << "the index build made no cache";
  Scenario made;
  made.run(kPastTitle + "FO" + build_keys("OUT", form) + Esc);
  const std::string empty_out = made.dir().read("OUT.FYL");
  const std::string empty_map = made.dir().read("OUT.MAP");

  const auto search_keys = [&](const std::string& key) {
    s.dir().write("OUT.FYL", empty_out);
    s.dir().write("OUT.MAP", empty_map);
    return "FO" "out\r" + Esc + Esc + "S" "1" + F4 + "F2" "OF" "MA" "DT" "Q" + key + Enter + Esc;
  };
  const auto expect_found = [&](const std::string& key) {
    search::SearchKeys keys;
    search::testing::type_line(keys, 0, key);
    keys.parse_search_keys(0);
    // The records as the editor stored them (laid out in lines), in any
    // order: one that grew has moved to the end of the file.
    std::vector<std::string> expected;
    for (const std::string& r : vlr_records(s.dir().read("CARDS.FYL")))
      if (search::match_record(keys, search::testing::bytes(r + '\0'), 0)) expected.push_back(r);
    std::vector<std::string> found = vlr_records(s.dir().read("OUT.FYL"));
    std::sort(expected.begin(), expected.end());
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found, expected) << key;
      EXPECT_EQ(s.text(23).substr(0, 15 + std::to_string(expected.size()).size()),
              "Records found: " + std::to_string(expected.size())) << key;
    EXPECT_GE(expected.size(), 1u) << key;
  };

  // Words added to records all through the file, a record made longer than
  // its place, and records added at the end, in one run with the search.
  std::string edits = kPastTitle + "FO" "cards\r" + Esc + Esc;
  for (const int r : {3, 77, 150, 199}) edits += "E" + std::to_string(r) + "\r" + End + " zanzibar" + kEnd;
  edits += "E" "40\r" + End + " quixotic " + std::string(300, 'q') + " zanzibar" + kEnd;
  for (const int r : {201, 202}) edits += "E" + std::to_string(r) + "\r" "new zanzibar record" + kEnd;
  s.run(edits + Esc + search_keys("zanzibar"));
  expect_found("zanzibar");
  // The next run takes the cache as the last one left it.
  const auto cache_of_cards = [&] {
    struct stat map {}, cache {};
    EXPECT_EQ(::stat(s.dir().file("CARDS.MAP").c_str(), &map), 0);
    const std::string path = s.cache_dir().path() + "/fylo/" + std::to_string(map.st_dev) + "-" +
                             std::to_string(map.st_ino) + ".sig";
    return ::stat(path.c_str(), &cache) == 0 ? cache.st_ino : 0;
  };
  const auto kept = cache_of_cards();
  EXPECT_NE(kept, 0u);
  s.run(kPastTitle + "FO" "cards\r" + Esc + Esc + search_keys("quixotic"));
  expect_found("quixotic");
  EXPECT_EQ(cache_of_cards(), kept) << "the cache was made again";
}

INSTANTIATE_TEST_SUITE_P(
    AllDensities, SearchDifferential,
    ::testing::Values(Case{false, 0, 1}, Case{false, 3, 2}, Case{false, 0, 3}, Case{false, 3, 4}, Case{false, 0, 5},
                      Case{true, 4, 1}, Case{true, 0, 2}, Case{true, 4, 3}, Case{true, 0, 4}, Case{true, 4, 5}),
    [](const ::testing::TestParamInfo<Case>& info) {
      return std::string(info.param.vlr ? "Vlr" : "Fixed") + std::to_string(info.param.fields) + "FieldsDensity" +
             std::to_string(info.param.density);
    });

}  // namespace
}  // namespace fylo::testing
