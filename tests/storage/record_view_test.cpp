// Viewing records where they lie: for every record of a fixed-length and an
// indexed VLR file (damaged places, a gap, a read error and the end of the
// file among them), viewing and then taking the record leaves the same
// result and the same record buffer, byte for byte, as reading it does,
// while the view alone leaves the buffer as only read_record's failures
// change it. And a run of records read away from the table (record_runs.h)
// holds each record it reads exactly as viewing it gives it, leaving to the
// table every record it cannot read so.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "storage/record_runs.h"
#include "storage_test_support.h"

namespace fylo::storage {
namespace {

using testing::Bytes;
using namespace std::literals;

class RecordViewTest : public testing::StorageTest {
 protected:
  using Buffer = std::vector<std::uint8_t>;

  Buffer buffer() {
    const auto b = files.record_buffer();
    return Buffer(b.begin(), b.end());
  }

  // Reads record n, then views and takes it, from the same buffer: both
  // through the read-ahead window, as a search reads.
  void expect_view_as_read(int f, std::int32_t n) {
    set_record("kept");
    files.start_read_ahead(f);
    const ReadResult read = files.read_record(f, n);
    const Buffer after_read = buffer();
    files.stop_read_ahead();

    set_record("kept");
    const Buffer before = buffer();
    files.start_read_ahead(f);
    RecordView view;
    const ReadResult viewed = files.view_record(f, n, view);
    const bool in_place = view.bytes.data() != files.record_buffer().data();
    if (viewed.ok() && in_place) {
      EXPECT_EQ(buffer(), before) << "record " << n << ": only viewed";
    }
    files.take_record(view);
    files.stop_read_ahead();

    EXPECT_EQ(viewed.status.kind(), read.status.kind()) << "record " << n;
    EXPECT_EQ(viewed.status.message(), read.status.message()) << "record " << n;
    EXPECT_EQ(viewed.length, read.length) << "record " << n;
    EXPECT_EQ(buffer(), after_read) << "record " << n;
  }

  // Reads records first .. first + count - 1 as a run; each record it reads
  // is the record viewed. Returns the numbers of those it read.
  std::vector<std::int32_t> expect_run_as_viewed(int f, std::int32_t first, std::int32_t count) {
    const auto reader = RecordRunReader::of(files, f);
    EXPECT_TRUE(reader.has_value());
    if (!reader) return {};
    RecordRun run;
    reader->read(first, count, run);
    EXPECT_EQ(run.count(), count);
    std::vector<std::int32_t> read;
    files.start_read_ahead(f);
    for (std::int32_t k = 0; k < run.count(); ++k) {
      if (run.length[static_cast<std::size_t>(k)] == RecordRun::kUnread) continue;
      read.push_back(first + k);
      RecordView view;
      const ReadResult viewed = files.view_record(f, first + k, view);
      EXPECT_TRUE(viewed.ok()) << first + k;
      if (!viewed.ok()) continue;
      const auto record = run.record(k);
      EXPECT_EQ(Buffer(record.begin(), record.end()), Buffer(view.bytes.begin(), view.bytes.end())) << first + k;
    }
    files.stop_read_ahead();
    return read;
  }
};

TEST_F(RecordViewTest, AVlrRecordViewedIsTheRecordRead) {
  testing::HeaderValues values;
  values.file_type = 1;
  values.record_size = "    1";
  // The last record lies far after the others, as one that grew and moved.
  Bytes far(20000, 0);
  const Bytes text = testing::bytes_of("far\0"sv);
  far.insert(far.end(), text.begin(), text.end());
  testing::write_file(path("D.FYL"), testing::concat({testing::make_header(values),
                                                      testing::bytes_of("alpha\0\0beta\0gamma\0"sv), far}));
  testing::write_file(path("D.MAP"),
                      testing::concat({testing::make_index_header(1, 1, 608),
                                       testing::make_place_block(16, {{0, 0},
                                                                      {256, 7},      // with a byte after its zero
                                                                      {-5, 6},       // damaged places
                                                                      {100000, 6},
                                                                      {256, 30000},
                                                                      {263, 5},
                                                                      {-1, -1},      // no record
                                                                      {20276, 30},   // past the end of the file
                                                                      {268, 6},
                                                                      {20274, 4}})}));
  open_card_file(1, "D.FYL", "D.MAP");
  for (std::int32_t n = 0; n <= 10; ++n) expect_view_as_read(1, n);
  // The damaged places, the one of no record and the one past the end are
  // the table's to read.
  EXPECT_EQ(expect_run_as_viewed(1, 1, 10), (std::vector<std::int32_t>{1, 5, 8, 9}));
  EXPECT_EQ(expect_run_as_viewed(1, 5, 1), (std::vector<std::int32_t>{5}));
  // Past the index's end: none.
  EXPECT_EQ(expect_run_as_viewed(1, 10, 40), (std::vector<std::int32_t>{}));

  // The memory index's copy of a block is the one read, as the table reads it.
  FileSlot& s = files.slot(1);
  const auto block = testing::make_place_block(16, {{0, 0}, {268, 6}, {256, 7}});
  std::copy(block.begin(), block.end(), files.memory_index.begin() + 608);
  s.memory_first = s.memory_last = 1;
  s.cached_block = -1;
  EXPECT_EQ(expect_run_as_viewed(1, 1, 2), (std::vector<std::int32_t>{1, 2}));
}

TEST_F(RecordViewTest, AFixedRecordViewedIsTheRecordRead) {
  testing::HeaderValues values;
  values.record_size = "   20";
  Bytes file = testing::make_header(values);
  for (std::string_view text : {"first\0junk after it"sv, "xxxxxxxxxxxxxxxxxxxx"sv, ""sv, "half"sv}) {
    Bytes r(text.size() == 4 ? 10 : 20, 0);  // the last one cut short by the end of the file
    std::copy(text.begin(), text.end(), r.begin());
    file.insert(file.end(), r.begin(), r.end());
  }
  testing::write_file(path("F.FYL"), file);
  open_card_file(1, "F.FYL");
  for (std::int32_t n = 0; n <= 6; ++n) expect_view_as_read(1, n);
  // The record the end of the file cuts short, and those after it, are the
  // table's to read.
  EXPECT_EQ(expect_run_as_viewed(1, 1, 6), (std::vector<std::int32_t>{1, 2, 3}));
}

TEST_F(RecordViewTest, AReadErrorFailsTheViewAsItFailsTheRead) {
  testing::HeaderValues values;
  values.record_size = "   20";
  Bytes file = testing::make_header(values);
  file.resize(file.size() + 3 * 20, 'r');
  testing::write_file(path("F.FYL"), file);
  open_card_file(1, "F.FYL");
  auto faults = std::make_shared<console::FileFaults>();
  faults->read_error_at = 256 + 2 * 20 + 3;
  files.slot(1).source.inject(faults);
  for (std::int32_t n = 1; n <= 3; ++n) expect_view_as_read(1, n);
  RecordView view;
  EXPECT_EQ(files.view_record(1, 3, view).status.kind(), Failure::kRead);
  // Planned faults play out only through the table's own handles.
  EXPECT_FALSE(RecordRunReader::of(files, 1).has_value());
}

}  // namespace
}  // namespace fylo::storage
