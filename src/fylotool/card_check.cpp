// The checks of fylotool check.
#include "fylotool/card_check.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "index/signature.h"
#include "storage/field_definitions.h"
#include "storage/header_codec.h"
#include "storage/index_format.h"
#include "storage/record_text.h"
#include "storage/source_header_format.h"

namespace fylo::tool {
namespace {

using namespace storage;
// Looks for damage in a card file in two stages. check_header judges the raw header bytes without
// opening the file. check_contents needs an open slot and runs ContentCheck, which goes from the
// length of the record area to the DEF file, then to the index file's header and size, and last to
// the index blocks entry by entry. Findings gather in one list of Problem, where in_index marks
// those that make a rebuild worthwhile. The block loop depends on blocks_, so the header and size
// step must come before it.
constexpr int kSmallestRecordSize = 32;  // the smallest the build form allows

// Returns fewer than count bytes when the file is shorter, and none when it cannot be opened, so
// callers tell a cut-off header by the size of the result.
std::vector<std::uint8_t> first_bytes(const std::string& path, std::size_t count) {
  std::ifstream in(path, std::ios::binary);
  std::vector<std::uint8_t> bytes(count);
  in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(count));
  bytes.resize(static_cast<std::size_t>(std::max<std::streamsize>(in.gcount(), 0)));
  return bytes;
}

// The five characters of the record size, as "%5d" would have written the size.
bool record_size_written_plainly(std::span<const std::uint8_t> bytes, int size) {
  // bytes must reach past the record size field; check_header has tested the length before it
  // calls this.
  std::string field(bytes.begin() + header::kRecordSizeOffset,
                    bytes.begin() + header::kRecordSizeOffset + header::kRecordSizeWidth);
  // Only leading blanks are dropped: "  512" equals 512, while "00512" or "512  " does not. A
  // field of blanks becomes empty and matches no number.
  field.erase(0, field.find_first_not_of(' '));
  return field == std::to_string(size);
}

std::uint16_t word_at(std::span<const std::uint8_t> area, std::size_t h) {
  // The low byte comes first: 0x34, 0x12 gives 0x1234.
  return static_cast<std::uint16_t>(area[2 * h] | (area[2 * h + 1] << 8));
}

// The span of one VLR record in the source file, kept so that overlaps can be looked for once all
// blocks are read.
struct Place {
  std::int64_t offset;
  std::int64_t length;
  std::int32_t record;
};

// Serves a single run, since run moves the list of problems out. The card must be open and outlive
// the object, which holds references to it, its table and its slot.
class ContentCheck {
 public:
  explicit ContentCheck(CardAccess& card) : card_(card), files_(card.files()), s_(card.slot()) {}

  std::vector<Problem> run() {
    // Taken first, because the record area check and the check of each VLR place measure against
    // it.
    source_size_ = s_.source.size();
    if (s_.file_type == file_type::kFixed) check_record_area();
    check_definitions();
    if (check_index_file()) check_index_blocks();
    return std::move(problems_);
  }

 private:
  void note(std::int32_t record, std::string text, bool in_index) {
    problems_.push_back({record, std::move(text), in_index});
  }

  void check_record_area() {
    // With records of 512 bytes, an area of 1300 bytes holds two whole records and leaves 1300 %
    // 512 = 276 bytes over.
    const std::int64_t area = source_size_ - static_cast<std::int64_t>(header::kSize);
    if (area % s_.record_size != 0)
      note(0,
           "the record area ends in " + std::to_string(area % s_.record_size) + " bytes of a record cut short (records are " +
               std::to_string(s_.record_size) + " bytes)",
           false);
  }

  void check_definitions() {
    const std::string path = card_.path_of(kDefinitionExtension);
    std::error_code error;
    // Having no DEF file is normal and is not noted.
    if (path.empty() || !std::filesystem::exists(path, error)) return;
    const auto bytes = first_bytes(path, header::kSize);
    const SourceHeader h = parse_source_header(bytes);
    if (bytes.size() < header::kSize || !h.card_file || h.file_type > file_type::kVlr)
      note(0, "the DEF file is not a card file, so its field definitions are not read", false);
  }

  // The index file's header and size; false when its blocks cannot be read.
  bool check_index_file() {
    const std::string path = card_.path_of(kIndexExtension);
    std::error_code error;
    // A fixed-length file may go without an index; the index checks are then skipped without a
    // note.
    if (path.empty() || !std::filesystem::exists(path, error)) {
      if (s_.file_type == file_type::kVlr) note(0, "a VLR file without its index: its records cannot be found by number", true);
      return false;
    }
    const auto bytes = first_bytes(path, header::kSize);
    const IndexHeader h = parse_index_header(bytes);
    // The slot must have taken the index as well, because the block size and records per block
    // used below come from the slot.
    if (!s_.indexed() || !h.valid) {
      note(0, "the index file does not begin with a Fylo index header", true);
      return false;
    }
    const SourceHeader own = parse_source_header(first_bytes(card_.path_of(kSourceExtension), header::kSize));
    // The index header is read with the source header's parser. Its opening text is replaced in a
    // copy so that the parser accepts it, and the same three attributes can then be compared on
    // both sides.
    const SourceHeader theirs = parse_source_header([&] {
      auto copy = bytes;
      std::copy(header::kSourceText.begin(), header::kSourceText.end(), copy.begin());
      return copy;
    }());
    const struct {
      const char* what;
      int index, source;
    } attributes[] = {{"file type", theirs.file_type, own.file_type},
                      {"record size", theirs.record_size, own.record_size},
                      {"number of fields", theirs.number_of_fields, own.number_of_fields}};
    for (const auto& a : attributes) {
      // The first difference ends the index checks: blocks laid out for another card file would
      // only add misleading problems for single records.
      if (a.index == a.source) continue;
      note(0, std::string("the index file belongs to another card file: its header gives the ") + a.what + " " +
                  std::to_string(a.index) + ", the card file's is " + std::to_string(a.source),
           true);
      return false;
    }
    const std::int64_t size = s_.index.size();
    if (size % s_.block_size != 0) {
      note(0, "the index file is not a whole number of blocks of " + std::to_string(s_.block_size) + " bytes", true);
      return false;
    }
    // The block at the front, which holds the header, is not counted.
    blocks_ = static_cast<std::int32_t>(size / s_.block_size - 1);
    const std::int32_t records = files_.record_count(kCardSlot);
    // Entry 0 of the first block belongs to no record, hence the + 1. With 32 entries a block, 31
    // records need one block, but 32 need two, as record 32 is entry 0 of block 2.
    const std::int32_t needed = records / s_.records_per_block + 1;
    if (s_.file_type == file_type::kFixed && records > 0 && blocks_ < needed) {
      // The first record without an entry: two blocks of 32 cover numbers 0 to 63, so record 64 is
      // named. The blocks that do exist are still checked.
      note(blocks_ * s_.records_per_block, "the index ends before this record (" + std::to_string(blocks_) +
                                                      " blocks for " + std::to_string(records) + " records)",
           true);
      blocks_ = std::max(blocks_, 0);
    }
    return true;
  }

  void check_index_blocks() {
    const int r_per_block = s_.records_per_block;
    const std::int32_t records = files_.record_count(kCardSlot);
    std::vector<Place> places;
    for (std::int32_t b = 1; b <= blocks_; ++b) {
      // With 32 entries a block, block 2 covers records 32 to 63.
      std::int32_t first = (b - 1) * r_per_block;
      // Blocks are asked for by a record number, and 0 is not one, so block 1 is fetched through
      // record 1.
      std::int32_t number = std::max(first, 1);
      if (!files_.read_index_block(kCardSlot, number, 'R').ok()) {
        note(first, "index block " + std::to_string(b) + " cannot be read", true);
        continue;
      }
      // A copy, so that the stored signatures stay as they were while check_signature reads
      // records through the same slot.
      const auto block = std::vector<std::uint8_t>(s_.block.begin(), s_.block.begin() + s_.block_size);
      const auto area = std::span(block).subspan(s_.signature_area, index_format::kSignatureAreaSize);
      for (int p = 0; p < r_per_block; ++p) {
        const std::int32_t n = first + p;
        // Passes over entry 0 of the first block and the unused entries after the last record.
        if (n < 1 || n > records) continue;
        bool readable = true;
        if (s_.file_type == file_type::kVlr) readable = check_place(n, p, places);
        // A VLR record with an empty or wrong place is not read, so a wrong place gives one
        // problem and not a second for its text.
        if (readable) check_signature(n, p, area);
      }
    }
    // Done after the loop because records that lie side by side in the source file may have their
    // entries in different blocks.
    check_overlaps(places);
  }

  // Tells whether the record can be read through its place. Only places within the record area are
  // added to the list.
  bool check_place(std::int32_t n, int p, std::vector<Place>& places) {
    const std::int64_t offset = s_.place_offset(p), length = s_.place_length(p);
    // An entry that holds no record is not damage.
    if (offset == index_format::kNoRecord) return false;
    // A record may end exactly at the end of the file: in 1000 bytes, offset 900 with length 100
    // passes and length 101 does not.
    if (offset < static_cast<std::int64_t>(header::kSize) || length < 1 ||
        length > static_cast<std::int64_t>(kMaxTextLength) || offset + length > source_size_) {
      note(n, "its place in the index (offset " + std::to_string(offset) + ", length " + std::to_string(length) +
                  ") lies outside the record area of " + std::to_string(source_size_) + " bytes",
           true);
      return false;
    }
    places.push_back({offset, length, n});
    return true;
  }

  void check_overlaps(std::vector<Place>& places) {
    // Sorted by offset, records that touch stand next to each other. One at 256 of length 100 ends
    // at 356: a next one at 356 is fine, one at 350 is noted.
    std::sort(places.begin(), places.end(), [](const Place& a, const Place& b) { return a.offset < b.offset; });
    for (std::size_t i = 1; i < places.size(); ++i)
      if (places[i - 1].offset + places[i - 1].length > places[i].offset)
        note(places[i].record, "it overlaps record " + std::to_string(places[i - 1].record) + " in the source file", true);
  }

  void check_signature(std::int32_t n, int p, std::span<const std::uint8_t> stored) {
    // Has to come before compute_signature, which works on the record buffer that this call fills.
    ReadResult read = files_.read_record(kCardSlot, n);
    if (!read.ok()) {
      // Not counted as index damage, so by itself it does not set off a rebuild.
      note(n, "it cannot be read", false);
      return;
    }
    std::array<std::uint8_t, index_format::kSignatureAreaSize> expected{};
    const int d = s_.strings_per_record;
    index::compute_signature(d, p * d, files_.record_buffer(), expected);
    std::uint16_t mask = 0;
    // Entry p owns the d columns from p * d on: with d = 2, entry 3 has columns 6 and 7. The mask
    // keeps the other records' bits in the same words out of the comparison.
    for (int j = 0; j < d; ++j) mask = static_cast<std::uint16_t>(mask | index::column_mask(p * d + j));
    for (std::size_t h = 0; h < index_format::kSignatureWords; ++h) {
      if ((word_at(stored, h) & mask) != (word_at(expected, h) & mask)) {
        note(n, "its signature strings in the index do not match its text", true);
        return;
      }
    }
  }

  CardAccess& card_;
  CardFiles& files_;
  FileSlot& s_;
  std::int64_t source_size_ = 0;
  std::int32_t blocks_ = 0;
  std::vector<Problem> problems_;
};

}  // namespace

// A short header or a wrong opening text ends the check at once, as the fields after it would mean
// nothing. The remaining tests are independent and can each add a problem.
std::vector<Problem> check_header(const CardAccess& card) {
  const auto bytes = first_bytes(card.path_of(kSourceExtension), header::kSize);
  if (bytes.size() < header::kSize)
    return {{0, "the header is cut short: " + std::to_string(bytes.size()) + " of its 256 bytes", false}};
  const SourceHeader h = parse_source_header(bytes);
  if (!h.card_file) return {{0, "not a card file: it does not begin with \"Fylo Source V\"", false}};
  std::vector<Problem> problems;
  if (h.file_type != file_type::kFixed && h.file_type != file_type::kVlr)
    problems.push_back({0, "the header gives the file type " + std::to_string(h.file_type) + ", not 0 or 1", false});
  if (h.record_size < kSmallestRecordSize || !record_size_written_plainly(bytes, h.record_size))
    problems.push_back({0, "the header's record size is not a number from 32 to 4800", false});
  if (bytes[header::kFieldCountOffset] > header::kMaxHeaderFields)
    problems.push_back({0, "the header gives " + std::to_string(bytes[header::kFieldCountOffset]) + " fields, more than 15", false});
  return problems;
}

// A new object for each call, so a second check after a repair starts with an empty list.
std::vector<Problem> check_contents(CardAccess& card) { return ContentCheck(card).run(); }

}  // namespace fylo::tool
