// The editor's own round trip: laying a record out and gathering it again
// leaves the text as the first gathering left it, and nothing of a record is
// lost, even when it is too long for the 67 lines of the buffer.
#include <gtest/gtest.h>

#include <random>

#include "editor/gather.h"
#include "editor/layout.h"
#include "editor_test_support.h"

namespace fylo::editor {
namespace {

using namespace fylo::editor::testing;

struct Generated {
  RecordForm form;
  std::string text;
};

class RecordGenerator {
 public:
  explicit RecordGenerator(unsigned seed) : rng_(seed) {}

  Generated next() {
    Generated g;
    const int fields = pick(0, 3) == 0 ? pick(1, 26) : 0;
    if (fields > 0) {
      g.form = fields_form({}, pick(10, 78));
      g.form.number_of_fields = fields;
      for (int k = 1; k <= fields; ++k) g.form.names[k][0] = static_cast<std::uint8_t>('A' + k - 1);
    } else {
      g.form = plain_form(pick(0, 70), pick(10, 78));
    }
    if (pick(0, 4) == 0) {
      // The record's own margins, in range or not (the layout's rules apply).
      g.text += '\x05';
      g.text += static_cast<char>(pick(0, 90));
      g.text += static_cast<char>(pick(0, 90));
    }
    const int length = pick(0, 3) == 0 ? pick(2000, 5200) : pick(0, 600);
    while (static_cast<int>(g.text.size()) < length) add_piece(g.text, fields);
    return g;
  }

 private:
  int pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng_); }

  void add_piece(std::string& text, int fields) {
    const int kind = pick(0, 99);
    if (kind < 60) {
      const int n = pick(1, kind < 2 ? 90 : 12);  // now and then a word longer than a line
      for (int i = 0; i < n; ++i)
        text += static_cast<char>(pick(0, 9) == 0 ? pick(0x80, 0xFF) : pick('a', 'z'));
    } else if (kind < 78) {
      text += ' ';
    } else if (kind < 84) {
      text += '\r';
    } else if (kind < 87) {
      text += '\n';
    } else if (kind < 92) {
      text += '\x12';
      if (fields > 0 && pick(0, 2) > 0) text += '\r';
    } else if (kind < 97) {
      static constexpr char kCodes[] = {'\x95', '\xA2', '\x97', '\xA3'};
      text += kCodes[pick(0, 3)];
    } else {
      text += '\x05';  // a byte of the record, not a prefix
    }
  }

  std::mt19937 rng_;
};

TEST(RoundTrip, GatheringIsStableUnderLayoutAndGatherAgain) {
  RecordGenerator gen(20240517);
  int overflowed = 0;
  for (int i = 0; i < 3000; ++i) {
    const Generated g = gen.next();
    const std::string once = round_trip(g.form, g.text);
    const std::string twice = round_trip(g.form, once);
    ASSERT_EQ(twice, once) << "record " << i << " of a file with "
                           << g.form.number_of_fields << " fields";
    ASSERT_LE(once.size(), kMaxEditedLength);

    // Without fields every character comes back, as far as the length limit allows.
    if (g.form.number_of_fields == 0) {
      const std::string proper = content(g.text);
      const std::size_t prefix = once.starts_with('\x05') ? 3 : 0;
      const std::size_t room = kMaxEditedLength - prefix;
      ASSERT_EQ(content(once), proper.substr(0, room)) << "record " << i;
    }
    auto buffer = record(g.text, std::max(storage::kRecordBufferSize, g.text.size() + 1));
    LineBuffer lines;
    layout_record(g.form, buffer, lines, 0);
    if (!lines.overflow().empty()) ++overflowed;
  }
  // The generator reaches records too long for the buffer.
  EXPECT_GT(overflowed, 100);
}

TEST(RoundTrip, TheRecordsOwnMarginsSurviveTheRoundTrip) {
  const RecordForm form = plain_form();
  const std::string once = round_trip(form, "\x05\x03\x1e" "some words to wrap at column thirty");
  EXPECT_EQ(once.substr(0, 3), "\x05\x03\x1e");
  EXPECT_EQ(round_trip(form, once), once);
}

// A record too long for the buffer: what was not laid out is kept and
// comes back after the lines when they are gathered.
struct Overflow : ::testing::Test {
  RecordForm form = plain_form(0, 10);  // ten characters a line: 670 fit
  std::string long_text;
  LineBuffer lines;

  void lay_out(std::size_t length) {
    for (int i = 0; long_text.size() < length; ++i) long_text += "w" + std::to_string(i) + ' ';
    long_text.resize(length);
    auto buffer = record(long_text);
    layout_record(form, buffer, lines, 0);
  }
};

TEST_F(Overflow, AFullRecordWithNarrowMarginsKeepsItsEnd) {
  lay_out(storage::kMaxTextLength);
  EXPECT_EQ(lines.end_line(), kEditorLines);  // the buffer is full
  EXPECT_GT(lines.overflow().size(), 4000u);
  // 4800 characters, of which the editor keeps the first 4798, as it keeps
  // them of any text; none is lost to the layout.
  const std::string gathered = gather_all(form, lines);
  EXPECT_EQ(gathered, long_text.substr(0, kMaxEditedLength));
}

TEST_F(Overflow, ATextThatFitsTheLengthComesBackWhole) {
  lay_out(3000);
  ASSERT_FALSE(lines.overflow().empty());
  EXPECT_EQ(without(gather_all(form, lines), '\n'), long_text);
}

TEST_F(Overflow, EditingTheLinesShownKeepsTheTail) {
  lay_out(3000);
  // The first line loses its text, the last line gains a character.
  lines[0].text.fill(0);
  lines[0].text[0] = '\n';
  const int last = lines[kLastLine].line_end() < 0 ? 9 : lines[kLastLine].line_end();
  lines[kLastLine].text[last] = '#';
  const std::string gathered = without(gather_all(form, lines), '\n');
  const std::string tail(lines.overflow().begin(), lines.overflow().end());
  EXPECT_TRUE(gathered.ends_with(tail));
  EXPECT_EQ(gathered.find('#'), gathered.size() - tail.size() - 1);
  EXPECT_TRUE(long_text.ends_with(tail));

  // Laid out again, the shorter text takes more of the tail into the lines.
  auto buffer = record(gathered);
  layout_record(form, buffer, lines, 0);
  EXPECT_LT(lines.overflow().size(), tail.size());
  EXPECT_EQ(without(gather_all(form, lines), '\n'), gathered);
}

TEST(RoundTrip, TheBufferFillsAtALineEndOrAFieldSeparator) {
  std::string paragraphs;
  for (int i = 0; i < 66; ++i) paragraphs += "p\r";
  const RecordForm two = fields_form({"A", "B"});
  struct {
    const char* name;
    RecordForm form;
    std::string text;
    std::string tail;
  } cases[] = {
      // Line 66 ends with the 67th hard line end; the text after it waits.
      {"hard line end", plain_form(), paragraphs + "p\rrest", "rest"},
      // The second field would begin on line 67: its separator opens the tail.
      {"separator", two, paragraphs + "p\x12\rsecond", "\x12\rsecond"},
      {"missing field", two, paragraphs + "p", "\x12\r"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto buffer = record(c.text);
    LineBuffer lines;
    layout_record(c.form, buffer, lines, 0);
    EXPECT_EQ(std::string(lines.overflow().begin(), lines.overflow().end()), c.tail);
    const std::string gathered = gather_all(c.form, lines);
    EXPECT_EQ(without(gathered, '\n'), text_of(buffer));
    EXPECT_EQ(round_trip(c.form, gathered), gathered);
  }
}

}  // namespace
}  // namespace fylo::editor
