// The helpers and the ring of runs they fill, kept kDepth runs ahead of the
// search while its records lie close together.
#include "search/match_ahead.h"

#include <algorithm>

#include "console/helper_threads.h"

namespace fylo::search {
namespace {

// A run whose records were asked about at least this often (one in four)
// starts the helpers on the runs after it; one asked about less than one
// in eight stops them. Helpers read every record of a run, so below that
// the search reads the few it wants sooner itself.
constexpr std::int32_t kDenseShare = 4;
constexpr std::int32_t kThinShare = 8;
// The share is first looked at once this many records of a run were asked
// about: dense there, the helpers start on the next run while the search
// reads the rest of this one.
constexpr std::int32_t kFirstLook = 64;
constexpr std::int32_t kWakeBatch = 8;

}  // namespace

bool MatchAhead::helps() { return console::spare_cores() >= kFewestHelpers; }

MatchAhead::MatchAhead(storage::RecordRunReader reader, const RecordScan& scan, const SearchKeys& keys, int field_count,
                       std::int32_t total)
    : reader_(std::move(reader)),
      scan_(scan),
      keys_(keys),
      field_count_(field_count),
      total_(std::max(total, 0)),
      run_records_(static_cast<std::int32_t>(std::clamp<std::int64_t>(
          kRunBytes / std::max<std::int64_t>(reader_.record_bytes(), 1), kFewestRunRecords, kMostRunRecords))),
      runs_((total_ + run_records_ - 1) / run_records_) {}

MatchAhead::~MatchAhead() {
  {
    const std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  queued_.notify_all();
  for (std::thread& helper : helpers_) helper.join();
}

std::int32_t MatchAhead::run_count(std::int32_t u) const { return std::min(run_records_, total_ - u * run_records_); }

MatchAhead::Answer MatchAhead::verdict(std::int32_t r) {
  if (r < 1 || r > total_) return {};
  if (moves_on(r)) take_run((r - 1) / run_records_);
  ++asked_;
  const std::int32_t k = r - asked_first_;
  if (taken_ == nullptr) {
    if (asked_ == kFirstLook && !running_ && k < kFirstLook * kDenseShare && asked_run_ + 1 < runs_) {
      std::unique_lock lock(mutex_);
      start(asked_run_ + 1, lock);
    }
    return {};
  }
  const Verdict verdict = taken_->verdicts[static_cast<std::size_t>(k)];
  if (verdict != Verdict::kYes) return {verdict, {}, {}};
  const std::vector<FoundRow>& kept = taken_->kept;
  while (next_kept_ < kept.size() && kept[next_kept_].k < k) ++next_kept_;
  if (next_kept_ == kept.size() || kept[next_kept_].k != k) return {verdict, {}, {}};
  const editor::RowText& row = kept[next_kept_].row;
  return {verdict, std::span(taken_->text).subspan(row.start, row.length), {0, row.length, row.acted_on}};
}

std::span<const std::uint8_t> MatchAhead::reread(std::int32_t r) {
  reader_.read(r, 1, reread_);
  if (reread_.length.front() == storage::RecordRun::kUnread) return {};
  return reread_.record(0);
}

void MatchAhead::take_run(std::int32_t u) {
  std::unique_lock lock(mutex_);
  const bool dense = asked_ * kDenseShare >= run_records_;
  const bool thin = asked_ * kThinShare < run_records_;
  const bool in_ring = u >= head_run_ && u < head_run_ + static_cast<std::int32_t>(kDepth);
  // Started early in the run before: a thin one stops them all the same.
  if (running_ && (thin || !in_ring)) stop();
  if (!running_ && dense && u == asked_run_ + 1) start(u, lock);
  asked_run_ = u;
  asked_first_ = u * run_records_ + 1;
  asked_end_ = asked_first_ + run_count(u);
  asked_ = 0;
  taken_ = nullptr;
  next_kept_ = 0;
  if (!running_) return;
  move_to(u, lock);
  Slot& slot = slots_[head_];
  // Until run u is read the search reads queued runs itself, the nearest
  // (u, when no helper has begun it) first: it waits only while every run
  // ahead is being read, not on helpers slow to start or whose cores are
  // taken from them.
  while (slot.state != State::kDone) {
    if (Slot* next = nearest_queued())
      read_run(*next, own_room_, lock);
    else
      done_.wait(lock);
  }
  // Done, the slot is the search's alone until it moves on.
  taken_ = &slot;
}

void MatchAhead::start(std::int32_t u, std::unique_lock<std::mutex>& lock) {
  wait_until_none_reading(lock);
  if (helpers_.empty())
    helpers_ = console::start_helper_threads(std::min(console::spare_cores(), kHelpers), [this] { help(); });
  running_ = true;
  unwoken_ = 0;
  head_ = 0;
  head_run_ = u;
  for (std::size_t k = 0; k < kDepth; ++k) {
    Slot& slot = slots_[k];
    slot.run = u + static_cast<std::int32_t>(k);
    slot.state = slot.run < runs_ ? State::kQueued : State::kIdle;
  }
  queued_.notify_all();
}

void MatchAhead::stop() {
  for (Slot& slot : slots_)
    if (slot.state == State::kQueued) slot.state = State::kIdle;
  running_ = false;
  // The runs being read are let finish: their slots are taken again only
  // once they have.
}

void MatchAhead::wait_until_none_reading(std::unique_lock<std::mutex>& lock) {
  done_.wait(lock, [&] {
    return std::none_of(slots_.begin(), slots_.end(), [](const Slot& s) { return s.state == State::kReading; });
  });
}

void MatchAhead::move_to(std::int32_t u, std::unique_lock<std::mutex>& lock) {
  bool last_queued = false;
  while (head_run_ < u) {
    Slot& slot = slots_[head_];
    done_.wait(lock, [&] { return slot.state != State::kReading; });
    slot.run = head_run_ + static_cast<std::int32_t>(kDepth);
    slot.state = slot.run < runs_ ? State::kQueued : State::kIdle;
    if (slot.state == State::kQueued) {
      ++unwoken_;
      last_queued = slot.run == runs_ - 1;
    }
    head_ = (head_ + 1) % kDepth;
    ++head_run_;
  }
  // Helpers idle for want of runs are woken for a batch of them: waking one
  // for each run costs as much as the run. A run they sleep through reaches
  // the head and is read by the search itself.
  if (unwoken_ >= kWakeBatch || (unwoken_ > 0 && last_queued)) {
    unwoken_ = 0;
    queued_.notify_all();
  }
}

void MatchAhead::help() {
  std::unique_lock lock(mutex_);
  // Freed after the helpers end: a thread that frees memory while others of
  // the process run makes every core they run on drop its mappings.
  Room& room = rooms_[rooms_taken_++];
  for (;;) {
    if (stopping_) return;
    Slot* next = nearest_queued();
    if (next == nullptr) {
      queued_.wait(lock);
      continue;
    }
    read_run(*next, room, lock);
    done_.notify_all();
  }
}

MatchAhead::Slot* MatchAhead::nearest_queued() {
  for (std::size_t k = 0; k < kDepth; ++k) {
    Slot& slot = slots_[(head_ + k) % kDepth];
    if (slot.state == State::kQueued) return &slot;
  }
  return nullptr;
}

void MatchAhead::read_run(Slot& slot, Room& room, std::unique_lock<std::mutex>& lock) {
  slot.state = State::kReading;
  lock.unlock();
  match_run(slot, room);
  lock.lock();
  slot.state = State::kDone;
}

void MatchAhead::match_run(Slot& slot, Room& room) {
  const std::int32_t count = run_count(slot.run);
  storage::RecordRun& records = room.records;
  reader_.read(slot.run * run_records_ + 1, count, records);
  slot.verdicts.assign(static_cast<std::size_t>(count), Verdict::kUnknown);
  room.found.clear();
  for (std::int32_t k = 0; k < count; ++k) {
    const auto at = static_cast<std::size_t>(k);
    if (records.length[at] == storage::RecordRun::kUnread) continue;
    const bool yes = record_matches(scan_, keys_, records.record(k), field_count_);
    slot.verdicts[at] = yes ? Verdict::kYes : Verdict::kNo;
    if (yes) room.found.push_back({k, {}});
  }
  keep_rows(slot, room);
}

void MatchAhead::keep_rows(Slot& slot, Room& room) {
  std::vector<FoundRow>& found = room.found;
  // A row drawn at once holds a bell or a backspace: where the run holds
  // neither, only its last rows can be drawn, and only theirs are looked at.
  const bool acted_on = editor::holds_acted_on(std::as_const(room.records.bytes).bytes());
  const std::size_t first_looked_at =
      acted_on ? 0 : found.size() - std::min<std::size_t>(found.size(), editor::FoundList::kRows);
  for (std::size_t i = first_looked_at; i < found.size(); ++i)
    found[i].row = editor::row_text_of(room.records.record(found[i].k));
  // A draw shows the last rows found before it, and one comes at the end of
  // the run (before its room is reused) and at each row drawn at once: the
  // rows within kRows of one of those are kept, counted from the end.
  std::vector<bool>& shown = room.shown;
  shown.assign(found.size(), false);
  int since = editor::FoundList::kRows;
  for (std::size_t i = found.size(); i-- > first_looked_at;) {
    if (i + 1 == found.size() || found[i].row.acted_on) since = 0;
    shown[i] = since < editor::FoundList::kRows;
    ++since;
  }
  slot.kept.clear();
  slot.text.clear();
  for (std::size_t i = first_looked_at; i < found.size(); ++i) {
    if (!shown[i]) continue;
    const std::span<const std::uint8_t> line =
        room.records.record(found[i].k).subspan(found[i].row.start, found[i].row.length);
    slot.kept.push_back({found[i].k, {slot.text.size(), line.size(), found[i].row.acted_on}});
    slot.text.insert(slot.text.end(), line.begin(), line.end());
  }
}

}  // namespace fylo::search
