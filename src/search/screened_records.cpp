// Walking an index block by block through the screen: from the signature
// cache when the file has one, a batch of blocks ahead, else from the index
// blocks themselves.
#include "search/screened_records.h"

#include <algorithm>
#include <array>
#include <vector>

#include "index/signature.h"
#include "search/block_screen.h"

namespace fylo::search {
namespace {

// Blocks screened ahead at a time: the words of each trigram the keys name
// are read for all of them at once, and the disk is asked for the records
// that pass before the first of them is visited. A batch is as many blocks
// as the words of the key's trigrams fill kBatchBytes with, within these
// bounds (a few large reads, and little memory even for a key of every
// trigram).
constexpr std::int32_t kFewestBatchBlocks = 4096;
constexpr std::int32_t kMostBatchBlocks = 32768;
constexpr std::size_t kBatchBytes = 2 * 1024 * 1024;
constexpr std::int32_t kBlocksBetweenAsks = 256;

// The trigram codes the probe list names, each once.
std::vector<int> probe_codes(const ProbeList& probes) {
  std::vector<int> codes;
  for (const std::uint16_t entry : probes.entries())
    if (entry < index::kTrigramModulus && std::find(codes.begin(), codes.end(), entry) == codes.end())
      codes.push_back(entry);
  return codes;
}

// The screen of each block, from the cache's words when it has the block
// and from the index block otherwise.
class BlockPasses {
 public:
  BlockPasses(storage::CardFiles& files, int f, const ProbeList& probes, const BlockScreen& screen,
              std::int32_t blocks, std::int32_t total)
      : files_(files),
        f_(f),
        probes_(probes),
        screen_(screen),
        blocks_(blocks),
        total_(total),
        cache_(files.signature_cache(f)),
        codes_(probe_codes(probes)),
        batch_blocks_(static_cast<std::int32_t>(
            std::clamp<std::size_t>(kBatchBytes / (2 * std::max<std::size_t>(codes_.size(), 1)),
                                    kFewestBatchBlocks, kMostBatchBlocks))) {
    // The runs of the words the probes read are asked for at once.
    if (cache_ != nullptr)
      for (const int code : codes_) cache_->will_need(code, 1, std::min(blocks, cache_->blocks()));
  }

  // The first block from b on whose records may pass, at most last: blocks
  // that the cache's batch screens out are stepped over at once.
  std::int32_t next_candidate(std::int32_t b, std::int32_t last) {
    if (!in_batch(b)) return b;
    std::int32_t k = b - first_;
    const std::int32_t end = std::min(count_, last - first_);
    while (k < end && passing_[static_cast<std::size_t>(k)] == 0) ++k;
    return first_ + k;
  }

  // The bits of the records of block b that pass; blocks are asked for in
  // order.
  std::uint16_t passing(std::int32_t b) {
    if (!in_batch(b)) return from_index(b);
    if (!asked_ && reads_waited() != 0) ask_ahead(b);
    return passing_[static_cast<std::size_t>(b - first_)];
  }

 private:
  // Whether block b's screen is in the batch taken from the cache: the
  // batch is screened from b when b lies outside it, or when a write since
  // changed the cache.
  bool in_batch(std::int32_t b) {
    if (cache_ == nullptr || !cache_->ready() || b > cache_->blocks()) return false;
    if (b < first_ || b >= first_ + count_ || cache_->changes() != changes_) screen_batch(b);
    return b >= first_ && b < first_ + count_;
  }

  std::uint16_t from_index(std::int32_t b) {
    const storage::FileSlot& s = files_.slot(f_);
    const storage::ReadResult block = files_.read_index_block(f_, b, 'M');
    if (!block.ok() || block.length != static_cast<std::size_t>(s.block_size)) return 0xFFFF;  // the text decides
    const std::span<const std::uint8_t> area = files_.slot(f_).signature_bytes();
    return screen_.screen_block(probes_, SignatureWords(area.data(), area.size()));
  }

  void screen_batch(std::int32_t b) {
    count_ = 0;
    changes_ = cache_->changes();
    const std::int32_t count = std::min({batch_blocks_, cache_->blocks() - b + 1, blocks_ - b + 1});
    words_.resize(codes_.size() * static_cast<std::size_t>(count) * 2);
    for (std::size_t i = 0; i < codes_.size(); ++i) {
      const auto run = std::span(words_).subspan(i * static_cast<std::size_t>(count) * 2, static_cast<std::size_t>(count) * 2);
      if (!cache_->read_words(codes_[i], b, run)) return;
    }
    first_ = b;
    count_ = count;
    passing_.resize(static_cast<std::size_t>(count));
    screen_.screen_blocks(
        probes_,
        [&](std::uint16_t code) {
          const auto i = static_cast<std::size_t>(std::find(codes_.begin(), codes_.end(), code) - codes_.begin());
          return words_.data() + i * static_cast<std::size_t>(count) * 2;
        },
        std::span(passing_));
    asked_ = false;
    read_as_dense(count);
  }

  // Where many blocks pass, their records are read in the large windows of
  // the read-ahead; where few do, each is read alone, and only its bytes.
  void read_as_dense(std::int32_t count) {
    constexpr std::int32_t kDenseRatio = 8;  // a block in 8 passing
    const auto passing = std::count_if(passing_.begin(), passing_.end(), [](std::uint16_t p) { return p != 0; });
    const bool dense = passing * kDenseRatio >= count;
    if (dense == files_.reading_ahead(f_)) return;
    if (dense)
      files_.start_read_ahead(f_);
    else
      files_.stop_read_ahead();
  }

  // Reads that had to wait for the disk: the files are not all in memory.
  std::uint64_t reads_waited() {
    const storage::FileSlot& s = files_.slot(f_);
    return s.index.reads_waited() + s.source.reads_waited();
  }

  // Once a read of the search has waited for the disk, the index blocks of
  // the records that pass in the rest of the batch, and then the records
  // themselves, are asked for before the next of them is read, so that they
  // come from the disk together.
  void ask_ahead(std::int32_t from) {
    storage::FileSlot& s = files_.slot(f_);
    asked_ = true;
    const int per_block = screen_.records_per_block();
    Requests blocks(s.index);
    for (std::int32_t k = from - first_; k < count_; ++k)
      if (passing_[static_cast<std::size_t>(k)] != 0)
        blocks.add(static_cast<std::int64_t>(first_ + k) * s.block_size, s.block_size);
    blocks.flush();
    Requests records(s.source);
    for (std::int32_t k = from - first_; k < count_; ++k) {
      const std::uint16_t passing = passing_[static_cast<std::size_t>(k)];
      for (int e = 0; e < per_block && passing != 0; ++e) {
        const std::int32_t r = (first_ + k - 1) * per_block + e;
        if (!screen_.passes(passing, e) || r < 1 || r > total_) continue;
        if (const auto range = files_.record_range(f_, r)) records.add(range->offset, range->length);
      }
    }
    records.flush();
  }

  // Byte ranges asked for, those that touch or overlap as one.
  class Requests {
   public:
    explicit Requests(console::File& file) : file_(file) {}
    void add(std::int64_t offset, std::int64_t length) {
      if (length_ > 0 && offset >= offset_ && offset <= offset_ + length_ + kGap) {
        length_ = std::max(length_, offset + length - offset_);
        return;
      }
      flush();
      offset_ = offset;
      length_ = length;
    }
    void flush() {
      file_.will_need(offset_, length_);
      length_ = 0;
    }

   private:
    // Bytes between two ranges are not asked for: measured, a request for
    // them cost more than a request of its own for each range.
    static constexpr std::int64_t kGap = 0;
    console::File& file_;
    std::int64_t offset_ = 0;
    std::int64_t length_ = 0;
  };

  storage::CardFiles& files_;
  int f_;
  const ProbeList& probes_;
  const BlockScreen& screen_;
  std::int32_t blocks_;
  std::int32_t total_;
  storage::SignatureCache* cache_;
  std::vector<int> codes_;
  std::int32_t batch_blocks_;
  std::vector<std::uint8_t> words_;  // the batch's words, code after code
  std::vector<std::uint16_t> passing_;
  std::int32_t first_ = 0;
  std::int32_t count_ = 0;
  std::uint64_t changes_ = 0;
  bool asked_ = false;  // the disk was asked for the rest of the batch
};

}  // namespace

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
  BlockPasses passes(files, f, probes, screen, blocks, total);
  bool going = true;
  // Blocks skipped whole cost next to nothing: whether to go on is asked
  // before each block whose records are read, and before the first block
  // and then every so many of the others.
  std::int32_t asked_at = -kBlocksBetweenAsks;
  const auto stopped = [&](std::int32_t b) {
    if (!keep_going) return false;
    asked_at = b;
    return !keep_going();
  };
  for (std::int32_t b = 1; b <= blocks && going; ++b) {
    if (b - asked_at >= kBlocksBetweenAsks && stopped(b)) return;
    const std::int32_t next = passes.next_candidate(b, blocks);
    counts.searched += (next - b) * per_block;
    b = next;
    const std::uint16_t passing = passes.passing(b);
    if (passing != 0 && asked_at != b && stopped(b)) return;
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
