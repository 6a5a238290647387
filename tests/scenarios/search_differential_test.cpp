// The whole search against a plain loop: for generated card files (fixed
// and VLR, with and without fields, at every index density) and generated
// keys, the records that the Search command finds through the index, in
// automatic mode with every found record written to an output file, are
// exactly the records that match_record accepts when every record is read.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "search/record_matcher.h"
#include "search/search_test_support.h"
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
