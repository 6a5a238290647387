// The field editor and the number entry.
#include "console/input_field.h"

#include <gtest/gtest.h>

#include <cstring>

#include "console/virtual_platform.h"

namespace fylo::console {
namespace {

using namespace fylo::console::keys;

// Feeds queued keys to the field editor and the number entry, then checks the key that ended the
// edit, the text, the screen cells and the bells. The keys must include one that ends the edit,
// such as Enter. The constructor fills the buffer and sets the cursor at row 5, column 10 before
// edit is called, and cells reads from that same place.
struct Field {
  VirtualPlatform platform;
  Console con{platform};
  // Zero-filled, so initial text of up to 31 characters is terminated and can be read back as a C
  // string.
  std::array<char, 32> buffer{};
  explicit Field(std::string_view keys, std::string_view initial = "") : platform(keys) {
    std::memcpy(buffer.data(), initial.data(), initial.size());
    con.set_cursor(5, 10);
  }
  int edit(int last, std::string_view descriptor) {
    return input_field(con, last, descriptor, buffer);
  }
  std::string text() const { return buffer.data(); }
  std::string cells(int n) const { return con.screen().row_text(5).substr(10, n); }
};

TEST(InputField, EditsTextAsTheKeysSay) {
  // The value last is an index, so 2 means three cells. With "ab" and last 2, End goes to index 2,
  // 'c' fills it and 'd' overwrites it, giving "abd". With "abc", End rests on the 'c' itself, so
  // Backspace removes that and not the 'b'.
  struct Case {
    const char* name;
    std::string initial, descriptor, keys;
    int last;
    int returned;
    std::string text;
    int bells;
  } cases[] = {
      {"N starts empty", "abc", "NM T456789", "xyz\r", 4, key::kEnter, "xyz", 0},
      {"O keeps the text", "abc", "OM T456789", End + "d\r", 4, key::kEnter, "abcd", 0},
      {"overstrike on the last cell", "ab", "OM T456789", End + "cd\r", 2, key::kEnter, "abd", 0},
      {"insert into a full field rings", "abcd", "OM T456789", Ins + "x\r", 3, key::kEnter, "abcd", 1},
      {"insert in the middle", "ac", "OM T456789", Right + Ins + "b\r", 4, key::kEnter, "abc", 0},
      {"backspace joins", "abc", "OM T456789", End + "\b\b\r", 4, key::kEnter, "a", 0},
      {"backspace on a full last cell", "abc", "OM T456789", End + "\b\r", 2, key::kEnter, "ab", 0},
      {"del closes the gap", "abc", "OM T456789", Del + "\r", 4, key::kEnter, "bc", 0},
      {"E replaces on the first key", "old", "EM T456789D", "n" + F10, 4, key::kF10, "n", 0},
      {"H is typed, Up ends", "", "OM T456789HP=D", "H" + Up, 4, key::kUp, "H", 0},
      {"Esc keeps the edit", "ab", "OM T456789", "x" + Esc, 4, key::kEsc, "xb", 0},
      {"tab and control codes ignored", "", "NM T456789", "\t\x01q\r", 4, key::kEnter, "q", 0},
      {"other extended keys ignored", "", "NM T456789", F2 + "q\r", 4, key::kEnter, "q", 0},
  };
  for (const auto& c : cases) {
    Field f(c.keys, c.initial);
    EXPECT_EQ(f.edit(c.last, c.descriptor), c.returned) << c.name;
    EXPECT_EQ(f.text(), c.text) << c.name;
    EXPECT_EQ(f.platform.bells(), c.bells) << c.name;
  }
}

TEST(InputField, InsertStaysAsItWasOnBackspaceAtTheStart) {
  // Backspace has nothing to remove at index 0. Had it turned insert off, 'x' would have replaced
  // 'a' and left "xb".
  Field g(Ins + "\b" + "x\r", "ab");
  EXPECT_EQ(g.edit(4, "OM T456789"), key::kEnter);
  EXPECT_EQ(g.text(), "xab") << "insert still on after Backspace at index 0";
}

TEST(InputField, NumericFieldsReplaceAndRightJustify) {
  // The first digit replaces the old number, and on exit the text is padded on the left to seven
  // characters, six blanks and the 5. The screen still shows the digit on the left.
  Field f("5\r", "  12");
  EXPECT_EQ(f.edit(6, "OM N456789"), key::kEnter);
  EXPECT_EQ(f.text(), "      5");
  EXPECT_EQ(f.cells(7), "5      ") << "the field is not repainted on exit";

  // The letter is refused with one bell, and the digits around it join as 12.
  Field g("1a2\r");
  g.edit(6, "OM N456789");
  EXPECT_EQ(g.text(), "     12");
  EXPECT_EQ(g.platform.bells(), 1);
}

TEST(InputField, DelAtTheEndTurnsInsertOff) {
  // Del at the end finds nothing to remove but turns insert off, so 'z' replaces 'a'. With insert
  // still on the text would be "zab".
  Field f(Ins + End + Del + Home + "z\r", "ab");
  f.edit(4, "OM T456789");
  EXPECT_EQ(f.text(), "zb") << "overstrike after Del";
}

TEST(InputNumber, RefusesOutOfRangeAndShowsTheOldValueAgain) {
  // 200 is above the limit of 132, so Enter rings the bell and the entry goes on with the keys
  // that remain, 80 and Down.
  VirtualPlatform platform("200\r" "80" + Down);
  Console con(platform);
  con.set_cursor(9, 45);
  std::int32_t result = 0;
  EXPECT_EQ(input_number(con, result, 66, 1, 132), key::kDown);
  EXPECT_EQ(result, 80);
  EXPECT_EQ(platform.bells(), 1);

  VirtualPlatform esc("7" + Esc);
  Console con2(esc);
  // After Esc the result keeps its 5, taking neither the typed 7 nor the 66 offered.
  result = 5;
  EXPECT_EQ(input_number(con2, result, 66, 1, 132), key::kEsc);
  EXPECT_EQ(result, 5);
}

}  // namespace
}  // namespace fylo::console
