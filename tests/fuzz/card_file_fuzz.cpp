// A card file opened from arbitrary source, index and DEF bytes, then read,
// saved into and indexed afresh. Nothing may crash or read out of bounds,
// and once indexed afresh the file must keep the invariants of
// support/card_file_check.h: a damaged file may lose its records to the
// user, but an index built from it must find what it holds.
//
// Input: the source file, the index, the DEF file and the actions, cut by
// kPartMark. Actions: byte 0 picks the record to store (or none), byte 1 the
// density of the new index, the rest is the text stored.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "files/card_file.h"
#include "fuzz/fuzz_support.h"
#include "storage/record_text.h"
#include "support/card_file_check.h"

namespace {

using namespace fylo;

constexpr int kSlot = 1;
// Enough records read to meet every kind of damage, few enough to stay fast.
constexpr std::int32_t kRecordsRead = 300;

void store(storage::CardFiles& files, std::int32_t count, std::string_view actions) {
  if (actions.empty() || static_cast<std::uint8_t>(actions[0]) == 0xFF) return;
  const std::int32_t r =
      1 + static_cast<std::int32_t>(static_cast<std::uint8_t>(actions[0]) % (std::min(count, 200) + 1));
  auto buffer = files.record_buffer();
  std::fill(buffer.begin(), buffer.end(), std::uint8_t{0});
  const std::string_view text = actions.substr(std::min<std::size_t>(actions.size(), 2));
  std::copy_n(text.begin(), std::min(text.size(), storage::kMaxTextLength - 1), buffer.begin());
  (void)files::store_record(files, kSlot, r);
}

// Indexes the open file afresh, as Files > Index does, into a new index file.
void index_afresh(const fuzzing::FuzzDir& dir, const console::FileSystem& fs, storage::CardFiles& files,
                  std::uint8_t density) {
  if (!testing::reindex_card_file(files, fs, kSlot, dir.file("NEW.MAP"), 1 << (density % 5)).ok()) return;
  const std::string fault = testing::check_card_file(files, kSlot);
  if (!fault.empty()) {
    std::fprintf(stderr, "after indexing afresh: %s\n", fault.c_str());
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const fuzzing::FuzzDir dir;
  const auto [source, index, definitions, actions] = fuzzing::split_parts<4>(data, size);
  dir.clear();
  dir.write("CARDS.FYL", source);
  if (!index.empty()) dir.write("CARDS.MAP", index);
  if (!definitions.empty()) dir.write("CARDS.DEF", definitions);

  console::FileSystem fs(dir.path());
  storage::CardFiles files;
  const storage::NameBuffer name{"CARDS.FYL", storage::ExtensionKind::kOther};
  const int foreign = storage::file_type::kAscii + (actions.empty() ? 0 : static_cast<std::uint8_t>(actions[0]) % 3);
  if (!files::open_card_file(files, fs, kSlot, name, {}, foreign).ok()) return 0;
  storage::FileSlot& slot = files.slot(kSlot);
  const std::int32_t count = files.record_count(kSlot);
  if (slot.is_foreign() && !slot.indexed()) {
    for (std::int64_t position = 0, n = 0; n < kRecordsRead; ++n, position = -1)
      if (const storage::ReadResult r = files.read_record(kSlot, static_cast<std::int32_t>(position));
          !r.ok() || r.end_of_file)
        break;
  } else {
    for (std::int32_t n = 1; n <= std::min(count, kRecordsRead); ++n) (void)files.read_record(kSlot, n);
  }
  if (slot.is_foreign() || slot.file_type > storage::file_type::kVlr) return 0;
  store(files, count, actions);
  index_afresh(dir, fs, files, actions.size() > 1 ? static_cast<std::uint8_t>(actions[1]) : 0);
  return 0;
}
