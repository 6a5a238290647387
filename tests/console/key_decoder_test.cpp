// Terminal input bytes to PC key codes: one table of what terminals send, and
// the waiting rules for input that may still be growing into a sequence.
#include "console/key_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace fylo::console {
namespace {

std::span<const std::uint8_t> bytes_of(std::string_view s) {
  return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

struct Decoding {
  std::vector<int> codes;
  int bells = 0;
};

// Decodes everything, as the terminal platform does when all the bytes have
// come: keys while they are complete, then the rest once no more is coming.
Decoding decode_all(std::string_view input) {
  Decoding run;
  auto rest = bytes_of(input);
  while (!rest.empty()) {
    Decoded d = decode_key(rest, false);
    if (d.status == Decoded::kNeedMore) d = decode_key(rest, true);
    EXPECT_EQ(d.status, Decoded::kComplete);
    EXPECT_GE(d.consumed, 1u);
    EXPECT_LE(d.consumed, rest.size());
    if (d.consumed == 0 || d.consumed > rest.size()) break;
    run.codes.insert(run.codes.end(), d.codes.begin(), d.codes.end());
    run.bells += d.bell;
    rest = rest.subspan(d.consumed);
  }
  return run;
}

// The same input arriving one byte at a time, each read decoded at once.
Decoding decode_byte_by_byte(std::string_view input) {
  Decoding run;
  std::vector<std::uint8_t> pending;
  const auto take = [&](bool no_more_coming) {
    while (!pending.empty()) {
      const Decoded d = decode_key(pending, no_more_coming);
      if (d.status == Decoded::kNeedMore) return;
      run.codes.insert(run.codes.end(), d.codes.begin(), d.codes.end());
      run.bells += d.bell;
      pending.erase(pending.begin(), pending.begin() + static_cast<std::ptrdiff_t>(d.consumed));
    }
  };
  for (char c : input) {
    pending.push_back(static_cast<std::uint8_t>(c));
    take(false);
  }
  take(true);
  EXPECT_TRUE(pending.empty());
  return run;
}

std::vector<int> ext(int scan) { return {0, scan}; }

const struct Case {
  std::string_view name;
  std::string_view bytes;
  std::vector<int> codes;
  int bells = 0;
} kCases[] = {
    // Plain keys and control characters.
    {"letter", "a", {'a'}},
    {"text", "Ab 1", {'A', 'b', ' ', '1'}},
    {"Enter", "\r", {13}},
    {"Tab", "\t", {9}},
    {"Backspace as DEL", "\x7f", {8}},
    {"Backspace as ^H", "\b", {8}},
    {"Ctrl-Enter as ^J", "\n", {10}},
    {"Ctrl-C is a key", "\x03", {3}},
    {"Ctrl-Z is a key", "\x1a", {26}},
    {"Ctrl-backslash", "\x1c", {28}},
    {"Ctrl-@ is extended 3", std::string_view("\0", 1), ext(3)},
    {"Esc alone", "\x1b", {27}},
    {"Esc twice", "\x1b\x1b", {27, 27}},
    {"Esc then a key Alt lacks", "\x1b,", {27, ','}},
    {"Esc then Enter", "\x1b\r", {27, 13}},
    // Ctrl-Enter from terminals that tell it from Enter.
    {"Ctrl-Enter CSI u", "\x1b[13;5u", {10}},
    {"Ctrl-Enter modifyOtherKeys", "\x1b[27;5;13~", {10}},
    {"Enter CSI u", "\x1b[13u", {13}},
    {"Shift-Tab CSI u", "\x1b[9;2u", ext(15)},
    {"Ctrl-letter CSI u", "\x1b[97;5u", {1}},
    {"Alt-letter CSI u", "\x1b[120;3u", ext(45)},
    // Function keys.
    {"F1 SS3", "\x1bOP", ext(59)},
    {"F4 SS3", "\x1bOS", ext(62)},
    {"F1 CSI", "\x1b[11~", ext(59)},
    {"F5", "\x1b[15~", ext(63)},
    {"F6", "\x1b[17~", ext(64)},
    {"F10", "\x1b[21~", ext(68)},
    {"F1 Linux console", "\x1b[[A", ext(59)},
    {"F5 Linux console", "\x1b[[E", ext(63)},
    {"Shift-F1", "\x1b[1;2P", ext(84)},
    {"Shift-F2 old xterm", "\x1bO2Q", ext(85)},
    {"Shift-F5", "\x1b[15;2~", ext(88)},
    {"Shift-F10", "\x1b[21;2~", ext(93)},
    {"Shift-F3 rxvt", "\x1b[25~", ext(86)},
    {"Shift-F6 rxvt", "\x1b[29~", ext(89)},
    {"Shift-F7 rxvt", "\x1b[31~", ext(90)},
    {"Shift-F10 rxvt", "\x1b[34~", ext(93)},
    {"Ctrl-F1", "\x1b[1;5P", ext(94)},
    {"Ctrl-F4", "\x1b[1;5S", ext(97)},
    {"Ctrl-F10", "\x1b[21;5~", ext(103)},
    {"Ctrl-F1 rxvt", "\x1b[11^", ext(94)},
    {"Ctrl-Shift-F3 rxvt", "\x1b[25^", ext(96)},
    {"Alt-F1", "\x1b[1;3P", ext(104)},
    {"Alt-F4", "\x1b[1;3S", ext(107)},
    {"Alt-F10", "\x1b[21;3~", ext(113)},
    {"Alt-F4 rxvt", "\x1b\x1b[14~", ext(107)},
    {"Alt-F1 as ESC SS3", "\x1b\x1bOP", ext(104)},
    {"Ctrl beats Shift", "\x1b[1;6P", ext(94)},
    {"Alt beats Shift", "\x1b[1;4P", ext(104)},
    {"Ctrl beats Alt", "\x1b[1;7P", ext(94)},
    {"Meta counts as Alt", "\x1b[1;9P", ext(104)},
    {"F11 is ignored", "\x1b[23~", {}},
    {"Shift-F12 is ignored", "\x1b[24;2~", {}},
    // Cursor keys.
    {"Up", "\x1b[A", ext(72)},
    {"Down", "\x1b[B", ext(80)},
    {"Right", "\x1b[C", ext(77)},
    {"Left", "\x1b[D", ext(75)},
    {"Up SS3", "\x1bOA", ext(72)},
    {"Left SS3", "\x1bOD", ext(75)},
    {"Ctrl-Right ignores Ctrl", "\x1b[1;5C", ext(77)},
    {"Shift-Up rxvt", "\x1b[a", ext(72)},
    {"Ctrl-Left rxvt", "\x1bOd", ext(75)},
    {"Home CSI H", "\x1b[H", ext(71)},
    {"Home 1~", "\x1b[1~", ext(71)},
    {"Home 7~", "\x1b[7~", ext(71)},
    {"Home SS3", "\x1bOH", ext(71)},
    {"End CSI F", "\x1b[F", ext(79)},
    {"End 4~", "\x1b[4~", ext(79)},
    {"End 8~", "\x1b[8~", ext(79)},
    {"End SS3", "\x1bOF", ext(79)},
    {"PgUp", "\x1b[5~", ext(73)},
    {"PgDn", "\x1b[6~", ext(81)},
    {"Shift-PgUp is PgUp", "\x1b[5;2~", ext(73)},
    {"Ins", "\x1b[2~", ext(82)},
    {"Del", "\x1b[3~", ext(83)},
    {"Ctrl-PgUp", "\x1b[5;5~", ext(132)},
    {"Ctrl-PgDn", "\x1b[6;5~", ext(118)},
    {"Ctrl-PgUp rxvt", "\x1b[5^", ext(132)},
    {"Shift-Del rxvt", "\x1b[3$", ext(83)},
    {"Shift-Tab", "\x1b[Z", ext(15)},
    {"keypad Enter", "\x1bOM", {13}},
    {"keypad digit and minus", "\x1bOq\x1bOm", {'1', '-'}},
    // Alt and a key, sent as ESC and the key.
    {"Alt-1", "\x1b" "1", ext(120)},
    {"Alt-9", "\x1b" "9", ext(128)},
    {"Alt-0", "\x1b" "0", ext(129)},
    {"Alt-minus", "\x1b-", ext(130)},
    {"Alt-equals", "\x1b=", ext(131)},
    {"Alt-Q", "\x1bq", ext(16)},
    {"Alt-A", "\x1b" "a", ext(30)},
    {"Alt-M", "\x1bm", ext(50)},
    {"Alt-Z", "\x1bz", ext(44)},
    {"Alt-Shift-E", "\x1b" "E", ext(18)},
    {"Alt-O when nothing follows", "\x1bO", ext(24)},
    {"Alt-O then Enter", "\x1bO\r", {0, 24, 13}},
    // UTF-8.
    {"e acute", "\xc3\xa9", {0x82}},
    {"box drawing", "\xe2\x94\x80", {0xC4}},
    {"a glyph of a control byte", "\xe2\x98\xba", {0x01}},
    {"Euro sign is not in the code page", "\xe2\x82\xac", {}, 1},
    {"four-byte character", "\xf0\x9f\x98\x80", {}, 1},
    {"text around a bad character", "a\xe2\x82\xac" "b", {'a', 'b'}, 1},
    {"lone continuation byte", "\xa9", {}, 1},
    {"byte never in UTF-8", "\xff", {}, 1},
    {"truncated character", "\xc3", {}, 1},
    {"lead byte then ASCII", "\xc3(", {'('}, 1},
    {"overlong slash", "\xc0\xaf", {}, 2},
    {"surrogate", "\xed\xa0\x80", {}, 3},
    {"past U+10FFFF", "\xf4\x90\x80\x80", {}, 4},
    {"Esc then e acute", "\x1b\xc3\xa9", {27, 0x82}},
    // Sequences that are no key: consumed whole, nothing typed.
    {"focus in", "\x1b[I", {}},
    {"SGR mouse", "\x1b[<0;10;5M", {}},
    {"X10 mouse", "\x1b[M !!", {}},
    {"device attributes report", "\x1b[?1;2c", {}},
    {"bracketed paste mark", "\x1b[200~", {}},
    {"intermediate byte", "\x1b[1 q", {}},
    {"unknown SS3", "\x1bOz", {}},
    {"Linux console unknown", "\x1b[[Z", {}},
    {"key after an unknown sequence", "\x1b[I" "x", {'x'}},
    {"broken CSI then a key", "\x1b[1;\rx", {13, 'x'}},
    {"keys back to back", "\x1b[A\x1bOP\x1b[5;5~z", {0, 72, 0, 59, 0, 132, 'z'}},
    {"control sequence past 32 bytes",
     "\x1b[1;2;3;4;5;6;7;8;9;10;11;12;13;14;15;16;17;18;19;20m", {}},
    // Strings that are no key: a title or colour report, a device-control
    // answer; each to its terminator.
    {"title report ended by BEL", "\x1b]0;a title\x07", {}},
    {"colour report ended by ST", "\x1b]11;rgb:0000/0000/0000\x1b\\", {}},
    {"device control string", "\x1bP1$r0m\x1b\\", {}},
    {"string cancelled", "\x1b_abc\x18", {}},
    {"key after a string", "\x1b]0;a\x07x", {'x'}},
    {"Esc ends a string and starts a key", "\x1b]0;a\x1b[A", ext(72)},
};

TEST(KeyDecoder, WhatTerminalsSend) {
  for (const Case& c : kCases) {
    const Decoding run = decode_all(c.bytes);
    EXPECT_EQ(run.codes, c.codes) << c.name;
    EXPECT_EQ(run.bells, c.bells) << c.name;
  }
}

TEST(KeyDecoder, InputSplitAcrossReadsDecodesTheSame) {
  for (const Case& c : kCases) {
    const Decoding run = decode_byte_by_byte(c.bytes);
    EXPECT_EQ(run.codes, c.codes) << c.name;
    EXPECT_EQ(run.bells, c.bells) << c.name;
  }
}

// A key's bytes are taken exactly: a CR right after any input never becomes
// part of it and always arrives as Enter.
TEST(KeyDecoder, TheNextKeyIsNeverSwallowed) {
  for (const Case& c : kCases) {
    std::vector<int> expected = c.codes;
    expected.push_back(13);
    EXPECT_EQ(decode_all(std::string(c.bytes) + "\r").codes, expected) << c.name;
  }
}

// Once no more input is coming, every prefix of every sequence settles.
TEST(KeyDecoder, NoMoreComingAlwaysSettles) {
  for (const Case& c : kCases) {
    for (std::size_t n = 1; n <= c.bytes.size(); ++n) {
      const Decoded d = decode_key(bytes_of(c.bytes.substr(0, n)), true);
      EXPECT_EQ(d.status, Decoded::kComplete) << c.name << " prefix " << n;
      EXPECT_GE(d.consumed, 1u) << c.name << " prefix " << n;
      EXPECT_LE(d.consumed, n) << c.name << " prefix " << n;
    }
  }
}

TEST(KeyDecoder, WaitsWhileASequenceMayGrow) {
  const struct {
    std::string_view bytes;
    std::size_t consumed_when_settled;
    std::vector<int> codes_when_settled;
  } cases[] = {
      {"\x1b", 1, {27}},            // Esc or the start of a sequence
      {"\x1b\x1b", 1, {27}},        // Esc, or Alt and a sequence
      {"\x1b[", 2, {}},
      {"\x1b[1;5", 5, {}},
      {"\x1bO", 2, {0, 24}},        // Alt-O, or SS3
      {"\x1bO2", 3, {}},
      {"\x1b[[", 3, {}},
      {"\x1b[M !", 5, {}},          // a mouse report still arriving
      {"\x1bP", 2, {0, 25}},        // Alt-P, or a device control string
      {"\x1b]", 1, {27}},           // Esc, or a title report
      {"\xe2\x94", 2, {}},          // half a character
  };
  for (const auto& c : cases) {
    const Decoded waiting = decode_key(bytes_of(c.bytes), false);
    EXPECT_EQ(waiting.status, Decoded::kNeedMore) << testing::PrintToString(c.bytes);
    EXPECT_EQ(waiting.consumed, 0u);
    const Decoded settled = decode_key(bytes_of(c.bytes), true);
    EXPECT_EQ(settled.status, Decoded::kComplete);
    EXPECT_EQ(settled.consumed, c.consumed_when_settled) << testing::PrintToString(c.bytes);
    EXPECT_EQ(settled.codes, c.codes_when_settled) << testing::PrintToString(c.bytes);
  }
}

// A sequence or string waits for its end however long it grows; cut short
// once nothing more is coming, it says so, for its rest to be dropped too.
TEST(KeyDecoder, ALongSequenceWaitsForItsEnd) {
  const struct {
    std::string input;
    Decoded::Unfinished unfinished;
  } cases[] = {
      {"\x1b[" + std::string(100, '1'), Decoded::kSequence},
      {"\x1b]0;" + std::string(1000, 't'), Decoded::kString},
      {"\x1bP1$r" + std::string(100, 'x') + "\x1b", Decoded::kString},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(decode_key(bytes_of(c.input), false).status, Decoded::kNeedMore);
    const Decoded cut = decode_key(bytes_of(c.input), true);
    EXPECT_EQ(cut.consumed, c.input.size());
    EXPECT_TRUE(cut.codes.empty());
    EXPECT_EQ(cut.unfinished, c.unfinished);
  }
  EXPECT_EQ(decode_key(bytes_of("\x1b"), true).unfinished, Decoded::kNothing) << "Esc is a key";
}

TEST(KeyDecoder, NothingPendingNeedsMore) {
  EXPECT_EQ(decode_key({}, false).status, Decoded::kNeedMore);
  EXPECT_EQ(decode_key({}, true).consumed, 0u);
}

}  // namespace
}  // namespace fylo::console
