// The screen is a filter: over many generated blocks of records and keys,
// at every density, every record that the matcher accepts must pass the
// screen of its block. Keys are cut from the records themselves, so that
// many match, and then bent with wildcards, repetitions, capitals and
// operators; some fill every key line so that the probe list overflows.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "search/block_screen.h"
#include "search/record_matcher.h"
#include "search_test_support.h"

namespace fylo::search {
namespace {

using testing::bytes;

const std::vector<std::string> kWords = {
    "john",  "smith",   "smyth",    "philadelphia", "baltimore", "colour", "color",   "aaab", "ab",
    "a",     "x",       "JOHN",     "Smith",        "Colour",    "mississippi", "abracadabra",
    "caf\x82", "\xC1lpha", "\xC9t\xC9", "na\xEFve", "\x80\x80x",   "what?", "2*3+4", "back\\slash",
    "o'neil", "e-mail", "x-ray",    "zzz",          "banana",    "bananas", "anna",   "nana",
};

// Long plain words, for keys that fill the probe list.
const std::vector<std::string> kLongWords = {"philadelphia", "mississippi", "abracadabra", "baltimore",
                                             "Bananas", "encyclopaedia", "\xC1lphabetical"};

const std::vector<std::string> kAbsentWords = {"zanzibar", "quixotic", "xylophone", "jukebox"};

class Generator {
 public:
  explicit Generator(unsigned seed) : random_(seed) {}

  // Crowded: fields of long words and long sub-keys, so that the keys of
  // all lines need more entries than the probe list has.
  void set_crowded(bool crowded) { crowded_ = crowded; }

  int below(int n) { return static_cast<int>(random_() % static_cast<unsigned>(n)); }
  bool chance(int percent) { return below(100) < percent; }

  std::string field_text(bool long_text) {
    std::string text;
    const int words = long_text ? 40 + below(200) : 1 + below(6);
    const char* separators[] = {" ", " ", " ", ", ", "\r", "\n", "  "};
    const std::vector<std::string>& vocabulary = crowded_ ? kLongWords : kWords;
    for (int w = 0; w < words; ++w) {
      if (w != 0) text += separators[below(7)];
      text += vocabulary[static_cast<std::size_t>(below(static_cast<int>(vocabulary.size())))];
    }
    return text;
  }

  std::string record(int fields) {
    std::string text;
    if (chance(15)) {
      text += '\x05';
      text += static_cast<char>(1 + below(79));
      text += static_cast<char>(1 + below(79));
    }
    const bool long_text = chance(10);
    const int parts = std::max(fields, 1);
    for (int k = 1; k <= parts; ++k) {
      if (k != 1) text += chance(80) ? "\x12\r" : "\x12";
      text += field_text(long_text);
    }
    text += '\0';
    return text;
  }

  // A sub-key cut from a piece of text and bent a little.
  std::string sub_key(const std::string& source) {
    // Now and then a word that the record may lack, or (crowded) surely
    // lacks, so that alternatives fail.
    const std::vector<std::string>& vocabulary = crowded_ ? kAbsentWords : kWords;
    if (source.empty() || chance(crowded_ ? 8 : 5))
      return vocabulary[static_cast<std::size_t>(below(static_cast<int>(vocabulary.size())))];
    const int longest = std::min<int>(12, static_cast<int>(source.size()));
    const int shortest = crowded_ ? std::min(8, longest) : 1;
    const std::size_t length = static_cast<std::size_t>(shortest + below(longest - shortest + 1));
    const std::size_t at = static_cast<std::size_t>(below(static_cast<int>(source.size() - length + 1)));
    std::string key;
    for (const char c : source.substr(at, length)) {
      if (c == '\0' || c == '\x12' || c == '&' || c == '|') continue;
      if (c == '?' || c == '*' || c == '+' || c == '\\') {
        if (chance(70)) key += '\\';
      }
      key += chance(20) && c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c;
    }
    // Bend it: wildcards, repetitions, runs of anything.
    const int bends = crowded_ && chance(70) ? 0 : below(3);
    for (int b = 0; b < bends && !key.empty(); ++b) {
      const std::size_t p = static_cast<std::size_t>(below(static_cast<int>(key.size())));
      switch (below(7)) {
        case 0: key[p] = '?'; break;
        case 1: key.insert(p + 1, 1, '*'); break;
        case 2: key.insert(p + 1, 1, '+'); break;
        case 3: key.insert(0, 1, '*'); break;
        case 4: key[p] = '+'; break;
        case 5: key.replace(p, 1, "?*"); break;
        default: key.insert(p, std::string(1, static_cast<char>('a' + below(26))) + "*"); break;  // as colou*r for color
      }
    }
    return key;
  }

  // A key line: sub-keys from the given text joined by "&" and "|".
  std::string line(const std::string& source, int most_sub_keys) {
    std::string text;
    const int count = 1 + below(most_sub_keys);
    for (int k = 0; k < count; ++k) {
      if (k != 0) text += chance(crowded_ ? 60 : 70) ? '&' : '|';
      text += sub_key(source);
    }
    return text.substr(0, kKeyLength);
  }

 private:
  std::mt19937 random_;
  bool crowded_ = false;
};

// The text of field k (1-based) of a generated record, for cutting keys.
std::string field_of(const std::string& record, int k, int fields) {
  std::string text = record.substr(0, record.find('\0'));
  if (!text.empty() && text[0] == '\x05') text = text.substr(3);
  if (fields == 0) return text;
  for (int i = 1; i < k; ++i) {
    const std::size_t sep = text.find('\x12');
    if (sep == std::string::npos) return "";
    text = text.substr(sep + 1);
    if (!text.empty() && (text[0] == '\r' || text[0] == '\n')) text = text.substr(1);
  }
  return text.substr(0, text.find('\x12'));
}

// The entries the lines would need without the list's bound: each line's
// own list less its end mark, plus the one end mark.
std::size_t needed_entries(SearchKeys keys, int fields) {
  keys.restore_key_operators();
  std::size_t needed = 1;
  for (int line = 0; line <= fields; ++line) {
    SearchKeys alone;
    testing::type_line(alone, line, keys.text(line));
    alone.parse_search_keys(fields);
    const ProbeList list = build_probe_list(alone, fields);
    needed += list.entries().size() - 1;
  }
  return needed;
}

TEST(Screening, NeverDropsARecordThatMatches) {
  Generator gen(7);
  int accepted = 0;
  int screened_out = 0;
  int overflowed = 0;
  int accepted_when_overflowed = 0;
  for (int trial = 0; trial < 6000; ++trial) {
    const int d = 1 << gen.below(5);
    const BlockScreen screen(d);
    const bool crowded = trial % 10 == 0;
    gen.set_crowded(crowded);
    const int fields = crowded ? 15 : gen.chance(30) ? 0 : 1 + gen.below(4);
    std::vector<std::string> records;
    for (int p = 0; p < screen.records_per_block(); ++p) records.push_back(gen.record(fields));
    const std::string& source = records[static_cast<std::size_t>(gen.below(static_cast<int>(records.size())))];

    SearchKeys keys;
    for (int line = 0; line <= fields; ++line) {
      if (!crowded && !gen.chance(line == 0 ? 70 : 40)) continue;
      const std::string from = line == 0 ? field_of(source, 1 + gen.below(std::max(fields, 1)), fields)
                                         : field_of(source, line, fields);
      testing::type_line(keys, line, gen.line(from, crowded ? 4 : 3));
    }
    keys.parse_search_keys(fields);
    const ProbeList probes = build_probe_list(keys, fields);
    ASSERT_LE(probes.entries().size(), kProbeListSize);
    ASSERT_EQ(probes.entries().back(), probe::kEnd);
    const bool overflow = needed_entries(keys, fields) > kProbeListSize;
    if (overflow) ++overflowed;

    const testing::Area area = testing::block_of(d, records);
    const std::uint16_t total = screen.screen_block(probes, area);
    for (int p = 0; p < screen.records_per_block(); ++p) {
      const std::string& record = records[static_cast<std::size_t>(p)];
      const bool matches = match_record(keys, bytes(record), fields);
      if (matches) {
        ++accepted;
        if (overflow) ++accepted_when_overflowed;
        keys.restore_key_operators();
        ASSERT_TRUE(screen.passes(total, p)) << "D " << d << " position " << p << " keys \"" << keys.text(0)
                                             << "\" \"" << keys.text(1) << "\"";
        keys.parse_search_keys(fields);
      } else if (!screen.passes(total, p)) {
        ++screened_out;
      }
    }
  }
  // The generator must make both kinds, or the test proves nothing.
  EXPECT_GT(accepted, 3000);
  EXPECT_GT(screened_out, 3000);
  EXPECT_GT(overflowed, 300);
  EXPECT_GT(accepted_when_overflowed, 20);
}

}  // namespace
}  // namespace fylo::search
