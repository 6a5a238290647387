// The record-range prompt and the sort question, answered by keys.
#include <gtest/gtest.h>

#include "console/messages.h"
#include "transfer/record_range.h"
#include "transfer/sort_question.h"
#include "transfer_test_support.h"

namespace fylo::transfer {
namespace {

using namespace fylo::console::keys;
using testing::fields_of;

// Both files hold ten records, so 10 is the highest source record and 11 the first free one. Slot
// 1 has no fields; slot 2 has three, lettered A to C.
class Prompts : public testing::TransferTest {
 protected:
  void SetUp() override {
    open_fixed(1, "TEN.FYL", 32, {}, std::vector<std::string>(10, "text"));
    open_fixed(2, "ADDR.FYL", 64, {"Name", "Street", "City"}, std::vector<std::string>(10, fields_of({"a", "b", "c"})));
  }
  std::string row(int r) const {
    std::string s = con.screen().row_text(r);
    return s.erase(s.find_last_not_of(' ') + 1);
  }
  // Prints the "Range: " label first, because the prompt goes on from the cursor; that is why row
  // 23 later reads "Range: 3 to 5". A result of 0 means the range was taken, kEsc that the prompt
  // was left.
  RecordRange ask(char kind, int f, std::string_view typed, int expected_result = 0) {
    keys(typed);
    con.set_cursor(console::kMessageRow, 0);
    con.print("Range: ");
    RecordRange range;
    EXPECT_EQ(ask_record_range(con, files, kind, f, range), expected_result) << typed;
    return range;
  }
  int ask_sort(int f, std::int32_t from, std::int32_t to, std::string_view typed, SortFields& fields) {
    keys(typed);
    return ask_sort_fields(con, files, f, from, to, fields);
  }
};

TEST_F(Prompts, ARangeIsReadAsFromAndToAndShownOnTheRow) {
  const RecordRange r = ask(range_kind::kSource, 1, "3\r" "5\r");
  EXPECT_EQ(r.from, 3);
  EXPECT_EQ(r.to, 5);
  EXPECT_EQ(row(23), "Range: 3 to 5");
  // Two empty answers take the defaults, the first and the last record of the file.
  const RecordRange defaults = ask(range_kind::kSource, 1, "\r\r");
  EXPECT_EQ(defaults.from, 1);
  EXPECT_EQ(defaults.to, 10);
  // The size is To - From + 1, here 2 - 7 + 1 = -4, so callers must expect sizes below 1.
  const RecordRange backwards = ask(range_kind::kSource, 1, "7\r" "2\r");
  EXPECT_EQ(backwards.size(), -4) << "From may be greater than To";
}

// A destination asks for one number. Its default is 10 + 1 = 11, which appends; after the refused
// 12, the lone Enter answers the error message before 4 is typed.
TEST_F(Prompts, ADestinationStartsAtMostOnePastTheLastRecord) {
  EXPECT_EQ(ask(range_kind::kDestination, 1, "\r").from, 11);
  EXPECT_EQ(row(23), "Range: 11");
  EXPECT_EQ(ask(range_kind::kDestination, 1, "12\r" "\r" "4\r").from, 4) << "12 is refused, then 4 taken";
  EXPECT_TRUE(showed("Record beyond end of file!"));
}

TEST_F(Prompts, ANumberPastTheCountIsRefusedAndEscStepsBack) {
  // 11 and 99 both exceed the ten records, and the Enter after each of them answers the message.
  // Esc then drops the 2 already taken as From, and 4 and 6 are read afresh.
  const RecordRange r = ask(range_kind::kSource, 1, "11\r" "\r" "2\r" "99\r" "\r" + Esc + "4\r" "6\r");
  EXPECT_EQ(r.from, 4) << "Esc at To asks From again";
  EXPECT_EQ(r.to, 6);
  EXPECT_EQ(row(23), "Range: 4 to 6");
  ask(range_kind::kSource, 1, Esc, console::key::kEsc);
  ask(range_kind::kDestination, 1, Esc, console::key::kEsc);
}

// The first two calls get no keys: a question that waited for one would end the run with RunEnded
// instead of returning 'N'. Their ranges hold one record and none.
TEST_F(Prompts, TheSortQuestionIsNotAskedForFewerThanTwoRecords) {
  SortFields fields;
  EXPECT_EQ(ask_sort(1, 4, 4, "", fields), 'N');
  EXPECT_EQ(ask_sort(1, 5, 4, "", fields), 'N');
  EXPECT_EQ(ask_sort(1, 1, 10, "\r", fields), 'N') << "N is the default";
  EXPECT_EQ(ask_sort(1, 1, 10, Esc, fields), console::key::kEsc);
  EXPECT_EQ(ask_sort(1, 1, 10, "y", fields), 'Y') << "without fields no field is asked";
}

// The count comes from the range passed in, not from the file, so a ten-record file serves to test
// the limit. Enter answers the message, and "n" the repeated question.
TEST_F(Prompts, MoreThanFourThousandRecordsAreRefusedAndTheQuestionComesAgain) {
  SortFields fields;
  EXPECT_EQ(ask_sort(1, 1, 4001, "y\r" "n", fields), 'N');
  EXPECT_TRUE(showed("You can sort up to 4000 records.  Press <Enter> to continue"));
  EXPECT_GE(platform.bells(), 1);
  EXPECT_EQ(ask_sort(1, 1, 4000, "y", fields), 'Y') << "4000 is the limit itself";
}

TEST_F(Prompts, SortFieldsAreLettersOfTheFieldList) {
  SortFields fields;
  ASSERT_EQ(ask_sort(2, 1, 10, "y" "c" "a", fields), 'Y');
  // Sort fields are numbered from 1, so C is 3 and A is 1; 0 is left to mean no field.
  EXPECT_EQ(fields.primary, 3);
  EXPECT_EQ(fields.secondary, 1);
  EXPECT_TRUE(showed("|Primary sort field (A - C): A"));
  ASSERT_EQ(ask_sort(2, 1, 10, "y" "d" "b" "\r", fields), 'Y') << "D is no field; Enter takes the primary";
  EXPECT_EQ(fields.primary, 2);
  EXPECT_EQ(fields.secondary, 0) << "the same letter twice means no secondary field";
  EXPECT_EQ(row(8), "") << "the field list is cleared again";
}

TEST_F(Prompts, EscStepsBackFromTheSecondaryToThePrimaryToTheQuestion) {
  SortFields fields;
  // Esc at the secondary field drops B and asks for the primary again. C is then taken, and Enter
  // repeats it as the secondary, which is stored as 0.
  keys("y" "b" + Esc);
  keys("c" "\r");
  ASSERT_EQ(ask_sort_fields(con, files, 2, 1, 10, fields), 'Y');
  EXPECT_EQ(fields.primary, 3);
  EXPECT_EQ(fields.secondary, 0);
  keys("y" + Esc);
  keys("n");
  EXPECT_EQ(ask_sort_fields(con, files, 2, 1, 10, fields), 'N');
}

// Seven fields fill rows 9 to 15 before the next column starts: the eighth, H, is back on row 9
// beside A, and the fifteenth, O, opens a third column. The script ends after "y", so the list is
// still on the screen when RunEnded arrives.
TEST_F(Prompts, TheFieldListShowsEachFieldInColumnsOfSeven) {
  std::vector<std::string> names;
  for (int k = 1; k <= 15; ++k) names.push_back("Field" + std::to_string(k));
  open_fixed(3, "MANY.FYL", 64, names, {});
  SortFields fields;
  keys("y");
  EXPECT_THROW(ask_sort_fields(con, files, 3, 1, 10, fields), console::RunEnded);
  EXPECT_EQ(row(8), "Fields in MANY.FYL");
  EXPECT_EQ(row(9), "A: Field1      H: Field8      O: Field15");
  EXPECT_EQ(row(15), "G: Field7      N: Field14");
  EXPECT_EQ(row(24).substr(0, 31), "Primary sort field (A - O): A");
}

}  // namespace
}  // namespace fylo::transfer
