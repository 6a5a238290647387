// The verdicts on the records a search is about to visit, found on helper
// threads while it shows the ones before: where most records pass the
// screen and only a row of the held list is made of each found, reading and
// matching them is nearly all the search's work, and it splits across
// cores. The records are taken in runs; the helpers read a run's records
// (storage/record_runs.h) and match each, and the search takes each
// record's verdict in order. A record the helpers could not read is left to
// the search to read, which then shows why. The helpers start only where the
// records visited lie close together, and stop where they thin out.
//
// A run's records are read into the helper's own room, used again for its
// next run: the runs waiting for the search keep only their verdicts and the
// text of the rows a draw can show (the last rows found before the run ends,
// or before a row that is drawn at once). Fresh memory costs more to touch
// than the text costs to read, and most rows found are scrolled past unseen.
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
  static constexpr std::int64_t kRunBytes = 128 * 1024;
  static constexpr std::int32_t kFewestRunRecords = 64;
  static constexpr std::int32_t kMostRunRecords = 2048;
  static constexpr std::size_t kDepth = 64;

  enum class Verdict : std::uint8_t { kUnknown, kNo, kYes };
  struct Answer {
    Verdict verdict = Verdict::kUnknown;
    // A record found: its row in the found list, and the row's text (from
    // row.start on) where a draw may show it; empty where the row will have
    // scrolled past before any draw, unless the search stops first.
    std::span<const std::uint8_t> text;
    editor::RowText row;
  };

  // Whether the machine has the cores for helpers to match ahead at all.
  static bool helps();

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
  bool moves_on(std::int32_t r) const { return r < asked_first_ || r >= asked_end_; }
  // Record r read again as the helpers read it, on the thread that asks (for
  // a row whose text was not kept); empty when it cannot be read so. Valid
  // until the next call.
  std::span<const std::uint8_t> reread(std::int32_t r);

 private:
  enum class State { kIdle, kQueued, kReading, kDone };
  // A record found, by its place k in its run, and its row; in a slot the
  // row's start is where its text begins in the slot's text.
  struct FoundRow {
    std::int32_t k = 0;
    editor::RowText row;
  };
  struct Slot {
    std::int32_t run = -1;
    State state = State::kIdle;
    std::vector<Verdict> verdicts;
    std::vector<FoundRow> kept;  // in the order of the run
    std::vector<std::uint8_t> text;
  };
  // A helper's room: the run it reads, the rows of the records it finds,
  // and which of those a draw can show.
  struct Room {
    storage::RecordRun records;
    std::vector<FoundRow> found;
    std::vector<bool> shown;
  };
  // Moves on to run u: the helpers started, stopped or moved on, and taken_
  // the slot of run u once it is read (null when the helpers are not on).
  void take_run(std::int32_t u);
  void help();
  // The queued slot nearest the search's (null when none is queued).
  Slot* nearest_queued();
  // Reads and matches the slot's run in room, the lock let go meanwhile.
  void read_run(Slot& slot, Room& room, std::unique_lock<std::mutex>& lock);
  void match_run(Slot& slot, Room& room);
  // Keeps in the slot the rows found (in room) that a draw can show.
  static void keep_rows(Slot& slot, Room& room);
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
  std::int32_t unwoken_ = 0;  // runs queued since the helpers were last woken
  std::int32_t head_run_ = 0;
  // The run of the records last asked about, and how many were asked about.
  std::int32_t asked_run_ = -1;
  std::int32_t asked_first_ = 0;  // its records, asked_first_ to asked_end_ - 1
  std::int32_t asked_end_ = 0;
  std::int32_t asked_ = 0;
  const Slot* taken_ = nullptr;
  std::size_t next_kept_ = 0;  // the first of taken_'s kept rows not yet passed
  storage::RecordRun reread_;
  std::array<Room, kHelpers> rooms_;
  Room own_room_;  // the search's, for a run it reads itself
  std::size_t rooms_taken_ = 0;
  std::vector<std::thread> helpers_;
};

}  // namespace fylo::search
