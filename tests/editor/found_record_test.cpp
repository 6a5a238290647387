// Showing found records as a list of first lines or as a page.
#include "editor/found_record.h"

#include <gtest/gtest.h>

#include <cstring>

#include "console/messages.h"
#include "console/virtual_platform.h"
#include "storage/card_files.h"
#include "editor_test_support.h"

namespace fylo::editor {
namespace {

using namespace fylo::editor::testing;

struct FoundRecord : ::testing::Test {
  console::VirtualPlatform platform;
  console::Console con{platform};
  LineBuffer lines;
  int list_row = kFoundListFirstRow;

  void show(const RecordForm& form, std::string_view text, std::int32_t number, char display) {
    auto buffer = record(text);
    show_found_record(con, form, buffer, number, display, list_row, lines);
  }
  std::string text(int r) const {
    std::string s = con.screen().row_text(r);
    std::replace(s.begin(), s.end(), '\0', ' ');
    s.erase(s.find_last_not_of(' ') + 1);
    return s;
  }
};

TEST_F(FoundRecord, ToplineShowsTheFirstLineAfterTheNumber) {
  struct {
    std::string text;
    std::string shown;
  } cases[] = {
      {"Smith, John\rPhiladelphia", "   12 Smith, John"},
      {"wrapped\nline", "   12 wrapped"},
      {std::string("\x05\x04\x30", 3) + "own margins", "   12 own margins"},
      {std::string(100, 'z'), "   12 " + std::string(72, 'z')},
      {"", "   12"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    list_row = kFoundListFirstRow;
    console::clear_work_area(con);
    show(plain_form(), c.text, 12, display_form::kTopline);
    EXPECT_EQ(list_row, 3);
    EXPECT_EQ(text(3), c.shown);
  }
}

TEST_F(FoundRecord, TheTwentyFirstLineScrollsTheList) {
  console::write_text(con, 0, 0, con.colors.attr_normal, 79, "Search:    CARDS.FYL");
  for (int n = 1; n <= 21; ++n) show(plain_form(), "record " + std::to_string(n), n * 10, 'T');
  EXPECT_EQ(list_row, 22);
  EXPECT_EQ(text(0), "Search:    CARDS.FYL");  // above the list, untouched
  EXPECT_EQ(text(2), "   10 record 1");
  EXPECT_EQ(text(21), "  200 record 20");
  EXPECT_EQ(text(22), "  210 record 21");
  EXPECT_EQ(text(23), "");
}

TEST_F(FoundRecord, PageLaysTheRecordOutFromRowTwo) {
  console::write_text(con, 0, 0, con.colors.attr_normal, 79, "header");
  for (int r = 2; r <= 22; ++r) console::write_text(con, r, 0, con.colors.attr_normal, 79, "old");
  const RecordForm form = fields_form({"Name", "Notes"});
  show(form, "Ada\x12\rfirst paragraph\rsecond", 5, display_form::kPage);
  EXPECT_EQ(text(0), "header");
  EXPECT_EQ(text(2), "Name      Ada");
  EXPECT_EQ(text(3), "Notes     first paragraph");  // the paragraph mark shows blank
  EXPECT_EQ(text(4), "          second");
  for (int r = 5; r <= 22; ++r) EXPECT_EQ(text(r), "") << r;
  EXPECT_EQ(describe(lines[1]), "[Notes]first paragraph|");
}

TEST_F(FoundRecord, TheFileSuppliesTheFields) {
  storage::CardFiles files;
  storage::FileSlot& slot = files.slot(2);
  slot.number_of_fields = 2;
  std::memcpy(slot.fields.names[1].data(), "Title", 5);
  std::memcpy(slot.fields.names[2].data(), "Year", 4);
  const std::string dune = "Dune\x12\r1965";
  std::copy(dune.begin(), dune.end(), files.record_buffer().begin());
  show_found_record(con, files, 2, files.record_buffer(), 1, display_form::kPage, list_row, lines);
  EXPECT_EQ(text(2), "Title     Dune");
  EXPECT_EQ(text(3), "Year      1965");
}

TEST_F(FoundRecord, PageUsesTheRecordsOwnMargins) {
  show(plain_form(), std::string("\x05\x05\x14", 3) + "one two three four", 1, 'P');
  EXPECT_EQ(text(2), "     one two three");
  EXPECT_EQ(text(3), "     four");
}

}  // namespace
}  // namespace fylo::editor
