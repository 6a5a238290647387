// The verdicts on the records a search is about to visit, found on helper
// threads while it shows the ones before: where most records pass the
// screen and only a row of the held list is made of each found, reading and
// matching them is nearly all the search's work, and it splits across
// cores. The records are taken in runs; the helpers read a run's records
// (storage/record_runs.h) and match each, and the search takes each
// record's verdict in order. A record the helpers could not read is left to
// the search to read, which then shows why. The helpers start only where the
// records visited lie close together, and stop where they thin out.
#pragma once

#include <array>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <span>
#include <thread>
#include <vector>

#include "editor/found_list.h"
#include "search/record_scan.h"
#include "search/search_keys.h"
#include "storage/record_runs.h"

namespace fylo::search {

class MatchAhead {
 public:
  // At most this many helpers, and no more than the spare cores. One helper
  // alone matches no faster than the search itself, and takes the core the
  // read-ahead would use: with fewer spare cores than kFewestHelpers the
  // search reads each record itself.
  static constexpr int kHelpers = 4;
  static constexpr int kFewestHelpers = 2;
  // A run is as many records as fill about kRunBytes, within these bounds,
  // so that long records hold no more memory than short ones.
  static constexpr std::int64_t kRunBytes = 512 * 1024;
  static constexpr std::int32_t kFewestRunRecords = 64;
  static constexpr std::int32_t kMostRunRecords = 2048;
  static constexpr std::size_t kDepth = 10;

  enum class Verdict : std::uint8_t { kUnknown, kNo, kYes };
  struct Answer {
    Verdict verdict = Verdict::kUnknown;
    // A record found: its bytes, and its row in the found list.
    std::span<const std::uint8_t> text;
    editor::RowText row;
  };

  // For the records 1 to total of the file the reader reads, matched as
  // record_matches matches them; scan and keys outlive this.
  MatchAhead(storage::RecordRunReader reader, const RecordScan& scan, const SearchKeys& keys, int field_count,
             std::int32_t total);
  // Waits for the runs being read.
  ~MatchAhead();
  MatchAhead(const MatchAhead&) = delete;
  MatchAhead& operator=(const MatchAhead&) = delete;

  // The verdict on record r, each asked about after the one before; the
  // text stays valid until a verdict is asked for a record for which
  // moves_on says so. kUnknown: read and match it.
  Answer verdict(std::int32_t r);
  bool moves_on(std::int32_t r) const { return (r - 1) / run_records_ != asked_run_; }

 private:
  enum class State { kIdle, kQueued, kReading, kDone };
  struct Slot {
    std::int32_t run = -1;
    State state = State::kIdle;
    storage::RecordRun records;
    std::vector<Verdict> verdicts;
    std::vector<editor::RowText> rows;  // of the records found
  };
  // Moves on to run u: the helpers started, stopped or moved on, and taken_
  // the slot of run u once it is read (null when the helpers are not on).
  void take_run(std::int32_t u);
  void help();
  void match_run(Slot& slot);
  // The number of records in run u.
  std::int32_t run_count(std::int32_t u) const;
  // Queues runs from u on into every slot (helpers started the first time).
  void start(std::int32_t u, std::unique_lock<std::mutex>& lock);
  // Leaves every slot idle: no more runs are read (the lock held).
  void stop();
  // Frees the slots of the runs before u for the runs after the last
  // queued.
  void move_to(std::int32_t u, std::unique_lock<std::mutex>& lock);
  void wait_until_none_reading(std::unique_lock<std::mutex>& lock);

  const storage::RecordRunReader reader_;
  const RecordScan& scan_;
  const SearchKeys& keys_;
  const int field_count_;
  const std::int32_t total_;
  const std::int32_t run_records_;
  const std::int32_t runs_;

  std::mutex mutex_;
  std::condition_variable queued_;
  std::condition_variable done_;
  std::array<Slot, kDepth> slots_;
  bool running_ = false;
  bool stopping_ = false;
  std::size_t head_ = 0;  // the slot of run head_run_
  std::int32_t head_run_ = 0;
  // The run of the records last asked about, and how many were asked about.
  std::int32_t asked_run_ = -1;
  std::int32_t asked_ = 0;
  const Slot* taken_ = nullptr;
  std::vector<std::thread> helpers_;
};

}  // namespace fylo::search
