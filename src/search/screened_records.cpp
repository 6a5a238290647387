// Walking an index block by block through the screen.
#include "search/screened_records.h"

#include "search/block_screen.h"

namespace fylo::search {

void visit_screened_records(storage::CardFiles& files, int f, const ProbeList& probes, std::int32_t total,
                            SearchCounts& counts, const PassingRecord& visit,
                            const std::function<bool()>& keep_going) {
  storage::FileSlot& s = files.slot(f);
  const BlockScreen screen(s.strings_per_record);
  const int per_block = screen.records_per_block();
  std::int32_t blocks = 0;
  if (s.file_type == storage::file_type::kFixed) {
    blocks = total / per_block + 1;
  } else {
    const std::int64_t size = s.index.size();
    if (size > s.block_size) blocks = static_cast<std::int32_t>(size / s.block_size - 1);
  }
  bool going = true;
  for (std::int32_t b = 1; b <= blocks && going; ++b) {
    if (keep_going && !keep_going()) return;
    std::int32_t number = b;
    const storage::ReadResult block = files.read_index_block(f, number, 'M');
    const std::span<const std::uint8_t> area = s.signature_bytes();
    const std::uint16_t passing = block.ok() && block.length == static_cast<std::size_t>(s.block_size)
                                      ? screen.screen_block(probes, SignatureWords(area.data(), area.size()))
                                      : std::uint16_t{0xFFFF};
    if (passing == 0 && b != blocks) {
      counts.searched += per_block;
      continue;
    }
    for (int e = 0; e < per_block && going; ++e) {
      const std::int32_t r = (b - 1) * per_block + e;
      if (r < total) ++counts.searched;
      if (!screen.passes(passing, e) || r < 1 || r > total) continue;
      ++counts.screened;
      going = visit(r);
    }
  }
}

}  // namespace fylo::search
