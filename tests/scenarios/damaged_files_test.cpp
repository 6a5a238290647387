// Damaged and misnamed card files met by the commands the user runs: each is
// named in the system's words, and no record is shown, saved or built from
// something it is not.
#include <gtest/gtest.h>

#include <filesystem>

#include "edit_scenario.h"
#include "storage/byte_coding.h"

namespace fylo::testing {
namespace {

using namespace fylo::console::keys;
using namespace edit_keys;

std::string with_enter(std::string_view message) { return std::string(message) + "Press <Enter> to continue"; }

// A VLR file of three records, indexed by the program, whose record 2 then
// gets a place with a length of -7.
class DamagedPlaceTest : public ::testing::Test {
 protected:
  DamagedPlaceTest() {
    CardForm vlr;
    vlr.vlr = true;
    vlr.size = 32;
    place(s_, "CARDS", prepared_file("CARDS", vlr, {"alpha one", "alpha two", "alpha three"}));
    s_.run(kPastTitle + open_indexed("CARDS"));
    std::string map = s_.dir().read("CARDS.MAP");
    const std::size_t block = 608;  // 16 places
    map[block + 64 + 2 * 2] = static_cast<char>(0xF9);  // length of record 2: -7
    map[block + 64 + 2 * 2 + 1] = static_cast<char>(0xFF);
    s_.dir().write("CARDS.MAP", map);
    fyl_ = s_.dir().read("CARDS.FYL");
  }
  void run(const std::string& keys) { s_.run(kPastTitle + "FO" "CARDS\r" + Esc + Esc + keys); }

  Scenario s_;
  std::string fyl_;
};

TEST_F(DamagedPlaceTest, EditRefusesTheRecordAndShowsNoOtherInItsPlace) {
  run("E" "1\r" + kAbort + "2\r");
  EXPECT_EQ(s_.text(23), with_enter("Record's place in the index is damaged!  "));
  run("E" "1\r" + kAbort + "2\r" "\r" "typed" + kEnd);
  EXPECT_EQ(s_.dir().read("CARDS.FYL"), fyl_) << "nothing was edited, nothing saved";
}

TEST_F(DamagedPlaceTest, TheSearchPassesTheRecordBy) {
  run("S" + F4 + "MA" "Q" "alpha\r");
  EXPECT_EQ(s_.text(23).substr(0, 16), "Records found: 2");
}

TEST(MisnamedFiles, ANameWithoutABaseNameIsAskedAgain) {
  for (const char* typed : {"/", "..", ".fyl"}) {
    Scenario s;
    s.run(kPastTitle + "FO" + typed + "\r");
    EXPECT_EQ(s.text(23), with_enter("A file name needs a name before its extension!  ")) << typed;
    s.run(kPastTitle + "FO" + typed + "\r" "\r");
    EXPECT_EQ(s.text(23), "File:") << "the name is asked for again";
    EXPECT_FALSE(std::filesystem::exists(s.dir() / ".FYL"));
    EXPECT_FALSE(std::filesystem::exists(s.dir() / ".MAP"));
  }
}

TEST(MisnamedFiles, BuildLikeAFileWithMoreFieldsThanAHeaderHoldsOffersFifteen) {
  CardForm people;
  people.field_names = {"NAME", "TOWN"};
  Scenario s;
  place(s, "PEOPLE", prepared_file("PEOPLE", people));
  std::string definitions;
  for (int k = 1; k <= 26; ++k) definitions += "F" + std::to_string(k) + std::string(512 - 1 - std::to_string(k).size(), '\0');
  s.dir().write("PEOPLE.DEF", card_file("PEOPLE", {}, {}) + definitions);
  // Build NEW like file 1 (26 fields once its DEF is read), saving the form as offered.
  s.run(kPastTitle + "FO" "PEOPLE\r" "NEW\r" "\r" "1" + F10 + F10);
  EXPECT_EQ(static_cast<unsigned char>(s.dir().read("NEW.FYL").at(35)), 15);
}

TEST(MisnamedFiles, TheEditPromptOfAFullSizeFileOffersNoNegativeRecord) {
  Scenario made;
  CardForm small;
  small.size = 32;
  made.run(kPastTitle + "FO" + build_keys("BIG", small) + Esc);
  Scenario s;
  s.dir().write("BIG.FYL", made.dir().read("BIG.FYL"));
  std::filesystem::resize_file(s.dir() / "BIG.FYL", 256 + 32 * ((std::uintmax_t{1} << 31) - 1));
  s.run(kPastTitle + "FO" "BIG\r" + Esc + Esc + "E");
  EXPECT_EQ(s.text(23).substr(0, 23), "Edit Record: 2147483647");
}

}  // namespace
}  // namespace fylo::testing
