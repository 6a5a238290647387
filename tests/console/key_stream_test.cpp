// Terminal input over time: a table of bytes with the times they arrive, and
// the PC key codes that come of them.
#include "console/key_stream.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace fylo::console {
namespace {

using std::chrono::milliseconds;
using Time = KeyStream::Time;

const Time kStart = Time{} + std::chrono::hours(1);

struct Arrival {
  int ms;  // after the first byte
  std::string bytes;
};

std::span<const std::uint8_t> bytes_of(std::string_view s) {
  return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

// Feeds the input as the terminal platform does: the stream is asked again
// at each deadline that passes before the next bytes come, and at the end
// until nothing waits.
std::vector<int> run(KeyStream& stream, const std::vector<Arrival>& input) {
  std::deque<int> codes;
  const auto settle_until = [&](Time limit) {
    while (const auto due = stream.deadline()) {
      if (*due > limit) break;
      stream.take({}, *due, codes);
    }
  };
  for (const Arrival& a : input) {
    const Time at = kStart + milliseconds(a.ms);
    settle_until(at);
    stream.take(bytes_of(a.bytes), at, codes);
  }
  settle_until(Time::max());
  return {codes.begin(), codes.end()};
}

std::vector<int> ext(int scan) { return {0, scan}; }

const std::string kLongParameters = [] {
  std::string s;
  for (int i = 0; i < 200; ++i) s += "1;";
  return s;
}();

const struct TimedCase {
  std::string_view name;
  std::vector<Arrival> input;
  std::vector<int> codes;
} kTimedCases[] = {
    {"lone Esc", {{0, "\x1b"}}, {27}},
    {"Esc twice at once", {{0, "\x1b\x1b"}}, {27, 27}},
    {"Esc twice in a row", {{0, "\x1b"}, {40, "\x1b"}}, {27, 27}},
    {"Esc and a letter a moment apart", {{0, "\x1b"}, {300, "a"}}, {27, 'a'}},
    {"Esc and a letter at once is Alt", {{0, "\x1b"}, {30, "a"}}, ext(30)},
    // A key whose bytes come apart over a slow link.
    {"cursor key, ESC 50 ms ahead", {{0, "\x1b"}, {50, "[A"}}, ext(72)},
    {"cursor key, ESC 90 ms ahead", {{0, "\x1b"}, {90, "[A"}}, ext(72)},
    {"cursor key in three pieces", {{0, "\x1b"}, {60, "["}, {400, "A"}}, ext(72)},
    {"function key, ESC 80 ms ahead", {{0, "\x1b"}, {80, "OP"}}, ext(59)},
    {"Ctrl-Right in pieces", {{0, "\x1b[1"}, {300, ";5"}, {600, "C"}}, ext(77)},
    // Too late for the key: Esc, and the rest dropped rather than typed.
    {"cursor key, ESC 300 ms ahead", {{0, "\x1b"}, {300, "[A"}}, {27}},
    {"function key, ESC 300 ms ahead", {{0, "\x1b"}, {300, "OP"}}, {27}},
    {"modified key, ESC 300 ms ahead", {{0, "\x1b"}, {300, "[1;5"}, {350, "C"}}, {27}},
    {"final byte after a long wait", {{0, "\x1b["}, {700, "A"}}, {}},
    {"final byte after a long wait, then a key", {{0, "\x1b[1;5"}, {800, "Cx"}}, {'x'}},
    {"O a moment after Esc is the letter", {{0, "\x1b"}, {300, "O"}}, {27, 'O'}},
    {"O and Enter after Esc", {{0, "\x1b"}, {300, "O\r"}}, {27, 'O', 13}},
    {"a bracket long after Esc is typed", {{0, "\x1b"}, {1500, "[A"}}, {27, '[', 'A'}},
    // Strings that are no key, however long and however split.
    {"title report", {{0, "\x1b]0;a title\x07x"}}, {'x'}},
    {"title report in pieces", {{0, "\x1b]0;a ti"}, {200, "tle\x07"}, {210, "x"}}, {'x'}},
    {"title report past the wait", {{0, "\x1b]0;a ti"}, {700, "tle\x07x"}}, {'x'}},
    {"colour report with ST", {{0, "\x1b]11;rgb:0000/0000/0000\x1b\\y"}}, {'y'}},
    {"device control string, ST split", {{0, "\x1bP1$r0m\x1b"}, {100, "\\y"}}, {'y'}},
    {"application program command", {{0, "\x1b_Gi=1;OK\x1b\\z"}}, {'z'}},
    {"string cancelled by CAN", {{0, "\x1bPabc\x18q"}}, {'q'}},
    {"control sequence of 400 bytes", {{0, "\x1b[" + kLongParameters}, {20, "mz"}}, {'z'}},
    {"unterminated string ends with a pause", {{0, "\x1b]0;x"}, {700, "ab"}, {2000, "c"}}, {'c'}},
    {"Alt-P alone is no string", {{0, "\x1bP"}}, ext(25)},
    {"Alt-] alone is Esc and the key", {{0, "\x1b]"}}, {27, ']'}},
    // Ctrl-A, the Alt prefix a person can type.
    {"Ctrl-A then a digit", {{0, "\x01"}, {2000, "1"}}, ext(120)},
    {"Ctrl-A then 8", {{0, "\x01"}, {300, "8"}}, ext(127)},
    {"Ctrl-A then a letter", {{0, "\x01"}, {300, "x"}}, ext(45)},
    {"Ctrl-A then F4", {{0, "\x01"}, {300, "\x1bOS"}}, ext(107)},
    {"Ctrl-A twice types it", {{0, "\x01\x01"}}, {1}},
    {"Ctrl-A then Esc", {{0, "\x01"}, {300, "\x1b"}}, {27}},
    {"Ctrl-A then Enter", {{0, "\x01\r"}}, {13}},
    {"a report between Ctrl-A and its key", {{0, "\x01\x1b[I"}, {100, "1"}}, ext(120)},
};

TEST(KeyStream, KeysAsTheyArriveOverTime) {
  for (const TimedCase& c : kTimedCases) {
    KeyStream stream;
    EXPECT_EQ(run(stream, c.input), c.codes) << c.name;
  }
}

// Esc waits for what may follow it, and not long.
TEST(KeyStream, ALoneEscIsTheEscKeyAfterItsDelay) {
  KeyStream stream;
  std::deque<int> codes;
  stream.take(bytes_of("\x1b"), kStart, codes);
  EXPECT_TRUE(codes.empty());
  ASSERT_TRUE(stream.deadline().has_value());
  EXPECT_EQ(*stream.deadline(), kStart + KeyStream::kEscDelay);
  EXPECT_GE(KeyStream::kEscDelay, milliseconds(100)) << "long enough for a key over ssh";
  EXPECT_LE(KeyStream::kEscDelay, milliseconds(150)) << "short enough to feel immediate";
  stream.take({}, kStart + milliseconds(99), codes);
  EXPECT_TRUE(codes.empty());
  stream.take({}, kStart + KeyStream::kEscDelay, codes);
  EXPECT_EQ(std::vector<int>(codes.begin(), codes.end()), std::vector<int>{27});
  EXPECT_FALSE(stream.deadline().has_value());
}

// A string too long to hold is dropped as it comes, read after read.
TEST(KeyStream, AHugeStringIsDroppedReadByRead) {
  KeyStream stream;
  std::deque<int> codes;
  stream.take(bytes_of("\x1b]52;c;"), kStart, codes);
  const std::string payload(256, 'A');
  for (int i = 1; i <= 1000; ++i) stream.take(bytes_of(payload), kStart + milliseconds(i), codes);
  stream.take(bytes_of("\x07k"), kStart + milliseconds(1001), codes);
  EXPECT_EQ(std::vector<int>(codes.begin(), codes.end()), std::vector<int>{'k'});
}

TEST(KeyStream, ClearForgetsEveryWait) {
  KeyStream stream;
  std::deque<int> codes;
  stream.take(bytes_of("\x01\x1b]0;"), kStart, codes);
  stream.clear();
  EXPECT_FALSE(stream.deadline().has_value());
  stream.take(bytes_of("1"), kStart + milliseconds(10), codes);
  EXPECT_EQ(std::vector<int>(codes.begin(), codes.end()), std::vector<int>{'1'});
}

}  // namespace
}  // namespace fylo::console
