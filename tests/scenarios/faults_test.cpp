// Failures of the disk met by the commands the user runs, injected through
// the application's file system: each is shown in the system's words, and
// nothing that was on the disk before is lost or written over.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "console/file_faults.h"
#include "edit_scenario.h"

namespace fylo::testing {
namespace {

using namespace fylo::console::keys;
using namespace edit_keys;

constexpr std::size_t kRecordSize = 512;

std::vector<std::string> numbered(int n) {
  std::vector<std::string> records;
  for (int k = 1; k <= n; ++k) records.push_back("record " + std::to_string(k));
  return records;
}

// A card file made and indexed by the program; then runs of it with faults
// planned for its files.
class FaultsTest : public ::testing::Test {
 protected:
  void make(const CardForm& form, int records) {
    vlr_ = form.vlr;
    place(s_, "CARDS", prepared_file("CARDS", form, numbered(records)));
    s_.run(kPastTitle + open_indexed("CARDS"));
    fyl_ = fyl();
    map_ = map();
  }
  // Runs the keys from the main menu with CARDS open, with the plan's faults.
  void run_with_faults(const std::string& keys) {
    s_.run(kPastTitle + "FO" "CARDS\r" + Esc + Esc + keys,
           [this](app::Application& app) { app.file_system().inject_faults(plan_); });
  }
  console::FileFaults& faults(const std::string& name) { return (*plan_)[name]; }
  std::string fyl() const { return s_.dir().read("CARDS.FYL"); }
  std::string map() const { return s_.dir().read("CARDS.MAP"); }
  std::string record(int n) const {
    std::string r = vlr_ ? vlr_record(fyl(), map(), n) : fixed_record(fyl(), n, kRecordSize);
    std::erase(r, '\n');  // the soft line ends of its layout
    return r;
  }
  // The open-file list's row of CARDS after opening it afresh.
  std::string opened_afresh() {
    Scenario again;
    again.dir().write("CARDS.FYL", fyl());
    again.dir().write("CARDS.MAP", map());
    again.run(kPastTitle + "FO" "CARDS\r" + Esc);
    return again.text(2);
  }
  static std::string with_enter(std::string_view message) {
    return std::string(message) + "Press <Enter> to continue";
  }

  Scenario s_;
  std::shared_ptr<console::FaultPlan> plan_ = std::make_shared<console::FaultPlan>();
  bool vlr_ = false;
  std::string fyl_, map_;
};

TEST_F(FaultsTest, ARecordThatCannotBeReadIsReportedAndNeverSavedOver) {
  make({}, 6);
  faults("CARDS.FYL").read_error_at = static_cast<std::int64_t>(kSourceHeader + 4 * kRecordSize + 10);
  run_with_faults("E" "5\r");
  EXPECT_EQ(s_.text(23), with_enter("ERROR reading record!  "));

  // Record 4 saved with Next goes on to 5, which cannot be read: the editor
  // does not open it as an empty record for a save to write over.
  run_with_faults("E" "5\r" "\r" "4\r" "new " + kNext + "\r" + Esc);
  EXPECT_EQ(record(4), "new record 4");
  EXPECT_EQ(fyl().substr(kSourceHeader + 4 * kRecordSize), fyl_.substr(kSourceHeader + 4 * kRecordSize))
      << "record 5 and after are as they were";
  EXPECT_EQ(s_.text(23), "Edit  Search  Print  Files  Utilities  Quit") << "back at the main menu";
}

TEST_F(FaultsTest, AnIndexBuildThatFailsHalfWayLeavesTheIndexItHad) {
  make({}, 40);
  const std::string before = opened_afresh();
  ASSERT_EQ(before, " 1   CARDS.FYL          Fylo      Sig      512          0             40");
  faults("CARDS.MAP").write_error_at = 2 * 512 + 100;
  run_with_faults("FI" "2");
  EXPECT_EQ(s_.text(23), with_enter("ERROR writing index block!  "));
  EXPECT_EQ(map(), map_);
  EXPECT_FALSE(std::filesystem::exists(s_.dir() / "CARDS.MAP~")) << "the part built is removed";
  EXPECT_EQ(opened_afresh(), before);
}

TEST_F(FaultsTest, AnIndexBuildOnAFullDiskKeepsTheOldIndexForEveryRecord) {
  CardForm vlr;
  vlr.vlr = true;
  make(vlr, 300);
  const std::string before = opened_afresh();
  faults("CARDS.MAP").space_left = 20000;  // part of the new index at density 5
  run_with_faults("FI" "5");
  EXPECT_EQ(s_.text(23), with_enter("ERROR writing index block!  "));
  EXPECT_EQ(map(), map_) << "the old index is whole";
  EXPECT_FALSE(std::filesystem::exists(s_.dir() / "CARDS.MAP~"));
  EXPECT_EQ(opened_afresh(), before);
  EXPECT_EQ(record(299), "record 299");
  EXPECT_EQ(record(200), "record 200");
}

TEST_F(FaultsTest, WhatAStoppedBuildLeftIsRemovedWhenTheFileIsOpened) {
  make({}, 3);
  s_.dir().write("CARDS.MAP~", std::string(700, 'x'));
  run_with_faults("");
  EXPECT_FALSE(std::filesystem::exists(s_.dir() / "CARDS.MAP~"));
  EXPECT_EQ(map(), map_);
}

TEST_F(FaultsTest, WhereNoNewFileCanBeMadeTheIndexIsBuiltInItsPlace) {
  make({}, 40);
  faults("CARDS.MAP~").refuse_create = true;
  run_with_faults("FI" "2");
  EXPECT_EQ(static_cast<unsigned char>(map().at(28)), 2) << "built at the new density";
  EXPECT_EQ(opened_afresh(), " 1   CARDS.FYL          Fylo      Sig      512          0             40");
}

TEST_F(FaultsTest, ARecordSaveThatRunsOutOfSpaceLeavesTheFilesAsTheyWere) {
  CardForm vlr;
  vlr.vlr = true;
  vlr.size = 32;
  make(vlr, 3);
  faults("CARDS.FYL").space_left = 20;
  run_with_faults("E" "1\r" + std::string(40, 'x') + kEnd);
  EXPECT_EQ(s_.text(23), with_enter("ERROR writing record: record not saved!  "));
  EXPECT_EQ(map(), map_);
  EXPECT_EQ(record(1), "record 1");
  EXPECT_EQ(opened_afresh(), " 1   CARDS.FYL          Fylo      Sig      VLR          0              3");
}

TEST_F(FaultsTest, ANewRecordCutShortIsNotCounted) {
  make({}, 3);
  faults("CARDS.FYL").space_left = 100;
  run_with_faults("E" "4\r" "the fourth" + kEnd);
  EXPECT_EQ(s_.text(23), with_enter("ERROR writing record: record not saved!  "));
  EXPECT_EQ(opened_afresh(), " 1   CARDS.FYL          Fylo      Sig      512          0              3");
}

// At one signature string per block a block is a record: one appended for a
// record that was then not written would be counted as one.
TEST_F(FaultsTest, ANewRecordNotWrittenLeavesNoIndexBlockThatCountsIt) {
  make({true, 32, {}, 1}, 3);
  s_.run(kPastTitle + "FO" "CARDS\r" + Esc + "I5" + Esc);  // 16 strings: one record a block
  map_ = map();
  faults("CARDS.FYL").space_left = 5;
  run_with_faults("E" "4\r" "the fourth" + kEnd);
  EXPECT_EQ(s_.text(23), with_enter("ERROR writing record: record not saved!  "));
  EXPECT_EQ(map(), map_);
  EXPECT_EQ(opened_afresh(), " 1   CARDS.FYL          Fylo      Sig      VLR          0              3");
}

// The index block's old bits cannot be put back after the record failed:
// the index now holds more bits than its records, and the user is told.
TEST_F(FaultsTest, ASaveWhoseIndexCannotBePutBackSaysSo) {
  make({}, 2);
  faults("CARDS").writes_left = 1;  // the new bits, then nothing
  run_with_faults("E" "1\r" "new " + kEnd);
  EXPECT_EQ(s_.text(23), with_enter("ERROR writing record: record not saved!  "));
  faults("CARDS").writes_left = 1;
  run_with_faults("E" "1\r" "new " + kEnd + "\r");
  EXPECT_EQ(s_.text(23), with_enter("ERROR writing index block!  "));
  EXPECT_EQ(record(1), "record 1");
}

TEST_F(FaultsTest, AFailingSyncIsReported) {
  make({}, 2);
  faults("CARDS.FYL").fail_sync = true;
  run_with_faults("E" "1\r" "new " + kEnd);
  EXPECT_EQ(s_.text(23), with_enter("ERROR writing record to disk: it may not be saved!  "));
}

}  // namespace
}  // namespace fylo::testing
