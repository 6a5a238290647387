// Formatting the record buffer: only when a style is chosen and the file is
// a reference file, the reference wrapped with soft line ends into the last
// field, the other fields kept.
#include <gtest/gtest.h>

#include <algorithm>

#include "editor/line_buffer.h"
#include "refman/reference_manager.h"
#include "refman_test_support.h"
#include "storage/card_files.h"

namespace fylo::refman {
namespace {

using namespace testing;

// Runs format_reference on the record buffer inside CardFiles, which is both its input and its
// output. A test fills the buffer with put_record, chooses a style, formats, and reads the result
// back with record. The style must be chosen before the call, and the slot must be open with
// suitable field names, or the buffer is expected to stay as it was. Wrapping adds soft line ends,
// so whole records are compared after these are taken out.
class ReferenceManagerTest : public ::testing::Test {
 protected:
  // AUTHORS first and VOLUME fifth make slot 1 a reference file, and the eighth field, CITATION,
  // is the one that receives the reference.
  void SetUp() override { open_slot(1, {"AUTHORS", "TITLE", "JOURNAL", "YEAR", "VOLUME", "PAGES", "KEYWORDS", "CITATION"}); }

  // The number of fields follows from the list of names, so the last name given is also the field
  // that gets the reference.
  void open_slot(int f, const std::vector<std::string>& names) {
    storage::FileSlot& slot = files_.slot(f);
    slot.status = 'O';
    slot.number_of_fields = static_cast<int>(names.size());
    slot.left_margin = 9;
    slot.right_margin = 77;
    for (std::size_t k = 0; k < names.size(); ++k)
      names[k].copy(slot.fields.names[k + 1].data(), storage::kFieldNameLength);
  }
  // The buffer is cleared first because a zero byte marks the end of the record; otherwise the
  // tail of a longer earlier record would follow the new text.
  void put_record(const std::string& text) {
    auto buffer = files_.record_buffer();
    std::fill(buffer.begin(), buffer.end(), 0);
    std::copy(text.begin(), text.end(), buffer.begin());
  }
  std::string record() {
    std::string s;
    for (std::uint8_t b : files_.record_buffer()) {
      if (b == 0) break;
      s += static_cast<char>(b);
    }
    return s;
  }
  // Only the line feed goes. The carriage return must stay, as it is half of each field separator.
  static std::string without_soft_line_ends(std::string s) {
    std::erase(s, '\n');
    return s;
  }
  // The style record is kept in a variable because record_bytes gives a view of it that has to
  // last through use_style.
  void choose(const StyleValues& v) {
    const std::string style = style_record(v);
    manager_.use_style(record_bytes(style));
  }

  storage::CardFiles files_;
  editor::LineBuffer lines_;
  ReferenceManager manager_;
};

// The citation field is left empty so that the expected result is simply this text followed by the
// citation.
const std::string kReference = join_fields({"Watson, J.D.\rCrick, F.H.C.",
                                            "Molecular structure of nucleic acids: a structure for deoxyribose "
                                            "nucleic acid",
                                            "Nature", "1953", "171", "737-738", "DNA", ""});

TEST_F(ReferenceManagerTest, OffOrNotAReferenceFilePassesUnchanged) {
  put_record(kReference);
  manager_.format_reference(files_, 1, lines_);
  EXPECT_EQ(record(), kReference);

  // From here on a style is chosen, so the later checks pass only because of the file or the
  // record: first a fifth field named NUMBER, then a slot that is not open, then an empty record.
  choose({});
  open_slot(2, {"AUTHORS", "TITLE", "JOURNAL", "YEAR", "NUMBER", "PAGES", "KEYWORDS", "CITATION"});
  manager_.format_reference(files_, 2, lines_);
  EXPECT_EQ(record(), kReference);
  files_.slot(1).status = 'C';
  manager_.format_reference(files_, 1, lines_);
  EXPECT_EQ(record(), kReference);
  // An empty record stays empty.
  files_.slot(1).status = 'O';
  put_record("");
  manager_.format_reference(files_, 1, lines_);
  EXPECT_EQ(record(), "");
}

TEST_F(ReferenceManagerTest, ReferenceWrapsInTheLastField) {
  StyleValues v;
  v.templ = "@A (@Y) @T. @J @V, @P.";
  v.pattern = "ABCDEFGHIJKL";
  choose(v);
  ASSERT_TRUE(manager_.on());
  put_record(kReference);
  manager_.format_reference(files_, 1, lines_);
  const std::string citation =
      "Watson, J. D. and Crick, F. H. C. (1953) Molecular structure of nucleic acids: a structure for "
      "deoxyribose nucleic acid. Nature 171, 737-738.";
  const std::string text = record();
  // Soft line ends are removed from the whole record, so the check does not depend on where the
  // lines break, yet still shows that no character was lost or changed.
  EXPECT_EQ(without_soft_line_ends(text), kReference + citation);
  // The citation is wider than the 67 columns from 10 to 77: it wraps.
  const std::string last = text.substr(text.rfind("\x12\r") + 2);
  EXPECT_NE(last.find('\n'), std::string::npos);
  // The last line has no line feed, so find returns npos; min turns that into the end of the text,
  // which also ends the loop.
  for (std::size_t start = 0, end; start < last.size(); start = end + 1) {
    end = std::min(last.find('\n', start), last.size());
    // The 68 is the right margin 77 less the left margin 9, both set in open_slot.
    EXPECT_LE(end - start, 68u);
  }
}

// One field without separators must grow to eight. Pattern A takes the surname alone, so "Smith"
// arrives behind seven separators.
TEST_F(ReferenceManagerTest, ShortRecordGainsItsFields) {
  StyleValues v;
  v.templ = "@A";
  v.pattern = "A";
  choose(v);
  put_record("Smith, J.");
  manager_.format_reference(files_, 1, lines_);
  EXPECT_EQ(without_soft_line_ends(record()), join_fields({"Smith, J.", "", "", "", "", "", "", "Smith"}));
}

TEST_F(ReferenceManagerTest, LongestRecordStaysWithinTheBuffer) {
  StyleValues v;
  v.templ = std::string(90, 'x');
  choose(v);
  put_record(join_fields({"Smith, J.", "", "", "", "", "", std::string(4790, 'k'), ""}));
  manager_.format_reference(files_, 1, lines_);
  EXPECT_LE(record().size(), 4798u);
  // Index 4798 is the first place after the longest record allowed, so a zero there ends even a
  // full one.
  EXPECT_EQ(files_.record_buffer()[4798], 0);
}

}  // namespace
}  // namespace fylo::refman
