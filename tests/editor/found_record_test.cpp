// Showing found records as a list of first lines or as a page.
#include "editor/found_record.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "console/messages.h"
#include "console/virtual_platform.h"
#include "storage/card_files.h"
#include "editor_test_support.h"

namespace fylo::editor {
namespace {

using namespace fylo::editor::testing;

// Draws found records on a virtual console and reads the rows back, as a list with one numbered
// line for each record or as a page laid out over the work area. Calls share the fixture's list
// and line buffer, so each topline goes below the last until the list is restarted. The held-rows
// test runs two consoles side by side instead: one list draws each row at once, the other holds
// rows until told to draw, and both must end in the same state after each run.
struct FoundRecord : ::testing::Test {
  console::VirtualPlatform platform;
  console::Console con{platform};
  LineBuffer lines;
  FoundList list;

  // The record buffer lives only for this call; what a test checks afterwards is the screen, the
  // list and the lines, which belong to the fixture.
  void show(const RecordForm& form, std::string_view text, std::int32_t number, char display) {
    auto buffer = record(text);
    show_found_record(con, form, buffer, number, display, list, lines);
  }
  // A cell holding 0 counts as a blank. For a row of blanks find_last_not_of gives npos, and npos
  // + 1 is 0, so the whole string goes and the result is empty.
  std::string text(int r) const {
    std::string s = con.screen().row_text(r);
    std::replace(s.begin(), s.end(), '\0', ' ');
    s.erase(s.find_last_not_of(' ') + 1);
    return s;
  }
};

// The number takes five columns, right-aligned, and a blank follows, so the text starts in column
// 6. Of 100 characters 72 show, up to column 77. A soft line end or a paragraph mark ends the
// text, and the three bytes of a margin prefix are skipped.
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
    // The list remembers its row between calls; without the restart the second case would go to
    // row 4, not row 3.
    list.restart();
    console::clear_work_area(con);
    show(plain_form(), c.text, 12, display_form::kTopline);
    EXPECT_EQ(list.row(), 3);
    EXPECT_EQ(text(3), c.shown);
  }
}

// The first record goes to row 3, so the twentieth fills row 22. The twenty-first moves the rows
// up by one and takes row 22 itself, which puts record 1 in row 2, above where the list began.
TEST_F(FoundRecord, TheTwentyFirstLineScrollsTheList) {
  console::write_text(con, 0, 0, con.colors.attr_normal, 79, "Search:    CARDS.FYL");
  for (int n = 1; n <= 21; ++n) show(plain_form(), "record " + std::to_string(n), n * 10, 'T');
  EXPECT_EQ(list.row(), 22);
  EXPECT_EQ(text(0), "Search:    CARDS.FYL");  // above the list, untouched
  EXPECT_EQ(text(2), "   10 record 1");
  EXPECT_EQ(text(21), "  200 record 20");
  EXPECT_EQ(text(22), "  210 record 21");
  EXPECT_EQ(text(23), "");
}

// Rows held and drawn together leave the screen, the cursor and the bells
// exactly as drawing each at once does, whatever the runs between draws:
// short and long, from an empty list or a full one, with now and then a
// row whose text rings, backs up or feeds a line. Rows held are added with
// their text, with it to copy later, or without it (the source gives it by
// the record's number when a draw needs it).
TEST(FoundListHeld, DrawsWhatDrawingEachRowDraws) {
  // The seed is fixed, so a failing trial comes out the same on the next run.
  std::mt19937 random(7);
  const std::string pieces[] = {"alpha ", "beta, ", "x", "\x07", "\b", "\r", "a longer run of words "};
  for (int trial = 0; trial < 60; ++trial) {
    SCOPED_TRACE(trial);
    console::VirtualPlatform one_platform, held_platform;
    console::Console one{one_platform}, held{held_platform};
    for (console::Console* con : {&one, &held}) {
      console::write_text(*con, 0, 0, con->colors.attr_normal, 79, "Searching: CARDS.FYL");
      // Row 10 lies among the list's rows, so old text in another colour must be overwritten or
      // scrolled in the same way by both ways of drawing.
      console::write_text(*con, 10, 0, con->colors.attr_reverse, 79, "an old row");
    }
    FoundList one_list, held_list;
    held_list.hold(true);
    std::vector<std::vector<std::uint8_t>> texts;  // by number
    // At most 6 runs of 69 rows are added, 414 texts, so the outer vector never has to grow while
    // rows are held.
    texts.reserve(2000);
    // A row's number is its index in texts, which lets this find the text of a row added with an
    // empty span.
    held_list.take_missing_text_from([&texts](std::int32_t number) {
      return std::span<const std::uint8_t>(texts.at(static_cast<std::size_t>(number)));
    });
    const int runs = 1 + static_cast<int>(random() % 6);
    for (int run = 0; run < runs; ++run) {
      // Every third trial allows up to 69 rows in a run, enough to scroll the whole list away
      // several times before one draw; the others stay at 24 or fewer. A run of no rows is drawn
      // too.
      const int rows = static_cast<int>(random() % (trial % 3 == 0 ? 70 : 25));
      for (int n = 0; n < rows; ++n) {
        std::string text;
        for (int w = static_cast<int>(random() % 8); w > 0; --w) {
          const auto k = random() % 40;
          text += k < 2 ? pieces[3 + k % 3] : pieces[k % 3 == 0 ? 6 : k % 3];
        }
        // The buffer has room for the text and its closing 0 only, so even an empty text is one
        // byte long.
        texts.push_back(record(text, text.size() + 1));
        const std::span<const std::uint8_t> buffer = texts.back();
        const auto number = static_cast<std::int32_t>(texts.size() - 1);
        one_list.add(one, buffer, number);
        switch (random() % 3) {
          case 0:
            held_list.add(held, buffer, number);
            break;
          case 1:
            held_list.add_later(held, buffer, row_text_of(buffer), number);
            break;
          default:
            held_list.add_later(held, {}, row_text_of(buffer), number);
        }
      }
      // Both lists carry on into the next run without a restart, so later draws start from a
      // partly or wholly filled list.
      held_list.draw(held);
      ASSERT_EQ(one_list.row(), held_list.row());
      for (int r = 0; r < console::kRows; ++r)
        for (int c = 0; c < console::kColumns; ++c)
          ASSERT_EQ(one.screen().at(r, c), held.screen().at(r, c)) << r << "," << c;
      ASSERT_EQ(one.screen().cursor_row(), held.screen().cursor_row());
      ASSERT_EQ(one.screen().cursor_column(), held.screen().cursor_column());
      ASSERT_EQ(one_platform.bells(), held_platform.bells());
    }
  }
}

// Old text in rows 2 to 22 shows that the page clears what it does not use, while row 0 stays.
// Field names start in column 0 and text in column 10, also for a second paragraph, which has no
// name before it.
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

// This overload takes the file's number and gets the field names from its slot. Names count from
// 1; entry 0 is not used here.
TEST_F(FoundRecord, TheFileSuppliesTheFields) {
  storage::CardFiles files;
  storage::FileSlot& slot = files.slot(2);
  slot.number_of_fields = 2;
  std::memcpy(slot.fields.names[1].data(), "Title", 5);
  std::memcpy(slot.fields.names[2].data(), "Year", 4);
  const std::string dune = "Dune\x12\r1965";
  std::copy(dune.begin(), dune.end(), files.record_buffer().begin());
  show_found_record(con, files, 2, files.record_buffer(), 1, display_form::kPage, list, lines);
  EXPECT_EQ(text(2), "Title     Dune");
  EXPECT_EQ(text(3), "Year      1965");
}

// The prefix sets columns 5 to 20, 16 in all, in place of the form's 0 to 76. "one two three"
// takes 13, and " four" would make it 18, so that word wraps.
TEST_F(FoundRecord, PageUsesTheRecordsOwnMargins) {
  show(plain_form(), std::string("\x05\x05\x14", 3) + "one two three four", 1, 'P');
  EXPECT_EQ(text(2), "     one two three");
  EXPECT_EQ(text(3), "     four");
}

}  // namespace
}  // namespace fylo::editor
