// Files > Fields: the order typed, checked and kept for the file.
#include <gtest/gtest.h>

#include "storage/field_order.h"
#include "transfer/field_selection.h"
#include "transfer_test_support.h"

namespace fylo::transfer {
namespace {

using namespace fylo::console::keys;

// Order letters count from A, so with 4 fields E ends "ABE" at "AB", and the blank ends "AB D"
// there too. Repeated letters stay, but the result is cut at four: "aabbccdd" gives "AABB".
TEST(ValidFieldOrder, LettersAreUpperCasedAndTheFirstThatNamesNoFieldEndsTheOrder) {
  struct {
    const char* typed;
    int fields;
    const char* order;
  } cases[] = {
      {"ca", 4, "CA"},       {"AB D", 4, "AB"}, {"ABE", 4, "AB"}, {"aabbccdd", 4, "AABB"},
      {"", 4, ""},           {"1A", 4, ""},     {"Z", 26, "Z"},   {"b", 1, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(valid_field_order(c.typed, c.fields), c.order) << c.typed;
}

class SelectFields : public testing::TransferTest {
 protected:
  void SetUp() override {
    open_fixed(1, "ADDR.FYL", 128, {"Name", "Street", "City", "Phone"}, {});
    open_fixed(2, "PLAIN.FYL", 128, {}, {});
  }
  std::string order(int f) { return std::string(storage::field_order(files.slot(f))); }
  std::string row(int r) const {
    std::string s = con.screen().row_text(r);
    // On a blank row the search gives npos, and npos + 1 wraps to 0, so the whole string is
    // erased.
    return s.erase(s.find_last_not_of(' ') + 1);
  }
};

TEST_F(SelectFields, TheTypedOrderIsKeptAndShownForEditingNextTime) {
  keys("db x\r");
  select_fields(con, files, 1);
  EXPECT_EQ(order(1), "DB");
  EXPECT_TRUE(showed("Fields to copy:  db x|Type order of fields for copying or printing. Empty line = all fields"));
  EXPECT_EQ(row(8), "") << "the field list is cleared afterwards";
  // Right steps over the D and "c" overwrites the B, which turns the kept "DB" into "DC".
  keys(Right + "c" + Esc);
  select_fields(con, files, 1);
  EXPECT_TRUE(showed("Fields to copy:  DB|"));
  EXPECT_EQ(order(1), "DC") << "Esc keeps what was typed";
  keys(Del + Del + "\r");
  select_fields(con, files, 1);
  EXPECT_EQ(order(1), "") << "an empty line keeps all fields";
}

// The script stops after "a", so the next key wait throws RunEnded out of the prompt before the
// list is cleared, and rows 8 to 12 can still be read.
TEST_F(SelectFields, TheFieldListIsShownWhileTheOrderIsTyped) {
  keys("a");
  EXPECT_THROW(select_fields(con, files, 1), console::RunEnded);
  EXPECT_EQ(row(8), "Fields in ADDR.FYL");
  EXPECT_EQ(row(9), "A: Name");
  EXPECT_EQ(row(12), "D: Phone");
}

TEST_F(SelectFields, AFileWithoutFieldsIsRefusedAndAskingForTheFileMayBeLeft) {
  keys("\r");
  select_fields(con, files, 2);
  EXPECT_TRUE(showed("No fields in file!  Press <Enter> to continue"));
  EXPECT_EQ(order(2), "");
  // File number -1 makes select_fields ask for the file first; Esc there leaves without touching
  // slot 1.
  keys(Esc);
  select_fields(con, files, -1);
  EXPECT_TRUE(showed("Enter number of file for field selection"));
  EXPECT_EQ(order(1), "");
}

}  // namespace
}  // namespace fylo::transfer
