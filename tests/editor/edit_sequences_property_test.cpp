// Random edit sequences on records near the editor's limits: 67 lines, and
// 4798 characters. Whatever is typed, moved, re-laid out, inserted or cut,
// the record never holds a cursor marker or a field separator that is not a
// field's, and, where nothing was deleted, every character typed and every
// character the record had are still there, in their order.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "editor/edit_record.h"
#include "editor/gather.h"
#include "editor/key_loop.h"
#include "editor_fixture.h"

namespace fylo::editor {
namespace {

using namespace fylo::console::keys;
using console::RunEnded;

constexpr int kFields = 3;

// Lower-case words and digits: what the test types is upper case.
std::string original_text(std::mt19937& rng, bool fields) {
  auto pick = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng); };
  const bool long_text = pick(0, 1) == 0;
  // Long: 4600 to 4790 characters in long paragraphs; else 55 to 80 short
  // paragraphs, around the 67 lines of the buffer.
  const std::size_t length = long_text ? static_cast<std::size_t>(pick(4600, 4790)) : 0;
  const int paragraphs = long_text ? 0 : pick(55, 80);
  std::string text;
  int separators = 0, ended = 0;
  while (long_text ? text.size() < length : ended < paragraphs) {
    const int n = pick(1, 9);
    for (int i = 0; i < n; ++i) text += static_cast<char>(pick(0, 5) == 0 ? pick('0', '9') : pick('a', 'z'));
    const int after = pick(0, long_text ? 40 : 4);
    if (after == 0) {
      ++ended;
      if (fields && separators < kFields - 1 && pick(0, 3) == 0) {
        text += "\x12\r";
        ++separators;
      } else {
        text += '\r';
      }
    } else {
      text += ' ';
    }
  }
  if (long_text) text.resize(length);
  for (; fields && separators < kFields - 1; ++separators) text += "\x12\r";
  return text;
}

// The characters that every edit here must keep, in their order: all but
// what typing, Enter, wrapping and the margins add (blanks, line ends, the
// margin prefix, upper-case letters) and, in a file without fields, the
// separators typed as characters.
std::string kept(const std::string& text, bool fields) {
  std::string out;
  for (std::size_t p = text.starts_with('\x05') ? 3 : 0; p < text.size(); ++p) {
    const char b = text[p];
    if (b == ' ' || b == '\n' || b == '\r' || (b >= 'A' && b <= 'Z') || (b == '\x12' && !fields)) continue;
    out += b;
  }
  return out;
}

struct EditSequences : testing::EditorFixture {
  EditSequences() {
    slot.record_size = 4800;
    slot.left_margin = 0;
    slot.right_margin = 77;
  }
};

// One random session in the editor. With `deleting` the keys also delete
// and cut, copy and insert blocks; without, nothing that was there or was
// typed may go.
class Session {
 public:
  Session(unsigned seed, bool fields, bool deleting, testing::DrivenPlatform& platform, const console::Console& con)
      : rng_(seed), fields_(fields), deleting_(deleting), platform_(platform), con_(con) {}

  void next();
  int letters_kept() const { return letters_; }
  int separators_typed() const { return separators_; }

 private:
  enum class Last { kOther, kLetter, kSeparator };
  int pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng_); }
  bool overstriking() const { return con_.screen().row_text(24).substr(57, 4) == "OVER"; }
  void push(const std::string& keys, Last what = Last::kOther) {
    platform_.add_keys(keys);
    last_ = what;
  }
  void typing(const std::string& keys, Last what = Last::kOther) { push((overstriking() ? Ins : "") + keys, what); }
  void margins();

  std::mt19937 rng_;
  bool fields_, deleting_;
  testing::DrivenPlatform& platform_;
  const console::Console& con_;
  int steps_ = 160;
  bool ended_ = false;
  Last last_ = Last::kOther;
  int bells_ = 0;
  int letters_ = 0;
  int separators_ = 0;
};

void Session::next() {
  // A bell since the last step means what it typed was refused, for want
  // of a line or because it may not be typed at all.
  const bool refused = platform_.bells() > bells_;
  bells_ = platform_.bells();
  if (!refused && last_ == Last::kLetter) ++letters_;
  if (!refused && last_ == Last::kSeparator) ++separators_;
  last_ = Last::kOther;
  if (con_.screen().row_text(24).starts_with("Press <Enter> to continue")) return push("\r");
  if (steps_-- <= 0) {
    // End and save; a text grown too long stays in the editor, and the run ends.
    if (!ended_) push(Esc + "E");
    ended_ = true;
    return;
  }
  const int k = pick(0, deleting_ ? 115 : 99);
  if (k < 30) return typing(std::string(1, static_cast<char>(pick('A', 'Z'))), Last::kLetter);
  if (k < 38) return typing(" ");
  if (k < 44) return push("\r");
  if (k < 46) return typing(Tab);
  if (k < 71) {
    static const std::string* const kMoves[] = {&Up, &Down, &Left, &Right, &Home, &End, &Up, &Down};
    return push(*kMoves[pick(0, 7)]);
  }
  if (k < 74) return push(pick(0, 1) ? PgUp : PgDn);
  if (k < 78) return push(Ins);
  // In a file without fields F9 and Ctrl-Enter type a separator.
  if (k < 80) return push(fields_ ? F9 : Down);
  if (k < 82) return typing("\x03");
  if (k < 85) return typing("\x12", fields_ ? Last::kOther : Last::kSeparator);
  if (k < 86) return push(fields_ ? CtrlEnter : Down);
  if (k < 88) return margins();
  if (k < 100) return push(Right);
  // Only with deleting: Del, Backspace and the block commands.
  if (k < 104) return push(Del);
  if (k < 108) return push("\b");
  if (k < 110) return push(AltF4);
  static const char* const kChoices[] = {"1", "2", "3y", "4", "4", "2"};
  push(CtrlF4 + kChoices[pick(0, 5)]);
}

void Session::margins() {
  const int left = pick(1, 40);
  const int right = pick(std::max(left, 11) + 10, 78);
  push(ShiftF8 + std::to_string(left) + "\r" + std::to_string(right) + "\r");
}

void run_sessions(EditSequences& t, bool deleting) {
  int long_records = 0, full_buffers = 0, too_long = 0;
  for (unsigned seed = 1; seed <= 60; ++seed) {
    const bool fields = seed % 3 == 0;
    if (fields) t.give_fields({"G", "H", "I"});
    std::mt19937 rng(seed * 7919u + (deleting ? 1u : 0u));
    const std::string original = original_text(rng, fields);
    t.load(original);
    t.blocks = BlockStore{};

    Session session(seed, fields, deleting, t.platform, t.con);
    t.platform.refill = [&] { session.next(); };
    char result = 0;
    try {
      result = edit_record(t.context, t.files, 1);
    } catch (const RunEnded&) {
      result = 0;  // the text grew past the longest record: gathered here in full
    }
    t.platform.refill = nullptr;
    std::string text;
    if (result == outcome::kEnd) {
      text = t.buffer_text();
    } else {
      std::vector<std::uint8_t> all(kWorkTextSize, 0);
      const std::size_t n =
          gather_record(record_form_from_slot(t.slot), kGatherWithoutMarker, all, t.lines, {}, {}, all.size() - 1);
      text.assign(all.begin(), all.begin() + static_cast<long>(n));
    }
    if (original.size() > 4000 || std::count(original.begin(), original.end(), '\r') >= 55) ++long_records;
    if (t.lines.end_line() == kEditorLines) ++full_buffers;
    if (text.size() > kMaxEditedLength) ++too_long;

    SCOPED_TRACE("seed " + std::to_string(seed) + (fields ? ", fields" : ""));
    // The margin prefix holds columns, which may be any byte.
    const std::string proper = text.substr(text.starts_with('\x05') ? 3 : 0);
    ASSERT_EQ(proper.find('\x03'), std::string::npos) << "a cursor marker stored";
    const auto separators = std::count(proper.begin(), proper.end(), '\x12');
    if (fields) {
      ASSERT_EQ(separators, kFields - 1) << "a separator that is no field's";
      for (std::size_t p = proper.find('\x12'); p != std::string::npos; p = proper.find('\x12', p + 1))
        ASSERT_EQ(proper.substr(p, 2), "\x12\r");
    } else if (!deleting) {
      ASSERT_EQ(separators, session.separators_typed());
    }
    if (!deleting) {
      ASSERT_EQ(std::count_if(proper.begin(), proper.end(), [](char b) { return b >= 'A' && b <= 'Z'; }),
                session.letters_kept())
          << "a typed letter lost";
      ASSERT_EQ(kept(text, fields), kept(original, fields)) << "a character of the record lost";
    }
    t.slot.number_of_fields = 0;
    t.slot.left_margin = 0;
  }
  EXPECT_EQ(long_records, 60) << "every record starts near a limit";
  // The sessions reach the limits: the 67 lines filled, and texts grown
  // past the longest record.
  EXPECT_GT(full_buffers, 10);
  EXPECT_GT(too_long, 1);
}

TEST_F(EditSequences, KeepEverythingTypedAndStoreNoMarkerOrStraySeparator) { run_sessions(*this, false); }

TEST_F(EditSequences, WithDeletesAndBlocksStoreNoMarkerOrStraySeparator) { run_sessions(*this, true); }

}  // namespace
}  // namespace fylo::editor
