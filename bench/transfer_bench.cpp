// Files > Records between two indexed card files, run by keys on the
// virtual platform: 100,000 fixed-length records of 256 bytes copied in
// file order, and 4,000 records copied sorted on two fields; and the sort
// of 4,000 keys by itself. The copies should run at the speed of record and
// index block I/O, the sort in a few milliseconds.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "app/application.h"
#include "console/virtual_platform.h"
#include "transfer/sort_keys.h"

namespace {

using namespace fylo;
using namespace fylo::console::keys;

constexpr int kRecordSize = 256;
const char* const kWords[] = {"alpha", "beta",  "card",   "file",    "index", "search", "smith",  "john",   "street",
                              "notes", "market", "river", "house", "garden", "bread",  "coffee", "record", "letters"};

std::string random_words(std::mt19937& rng, std::size_t length) {
  std::string text;
  while (text.size() < length) text += std::string(kWords[rng() % 18]) + ' ';
  text.resize(length);
  return text;
}

class BenchDir {
 public:
  BenchDir() : path_((std::filesystem::temp_directory_path() / "fylo-bench-XXXXXX").string()) {
    if (!::mkdtemp(path_.data())) path_.clear();
  }
  ~BenchDir() {
    if (!path_.empty()) std::filesystem::remove_all(path_);
  }
  bool ok() const { return !path_.empty(); }
  std::string file(const std::string& name) const { return path_ + "/" + name; }
  std::string read(const std::string& name) const {
    std::ifstream in(file(name), std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }
  void write(const std::string& name, const std::string& bytes, bool append = false) const {
    std::ofstream out(file(name), std::ios::binary | (append ? std::ios::app : std::ios::trunc));
    out << bytes;
  }
  // The whole program on the virtual platform until its keys run out.
  void run(const std::string& keys) const {
    console::VirtualPlatform platform(keys);
    app::Application app(platform, path_, path_ + "/.cache");
    app.run();
  }

 private:
  std::string path_;
};

// Builds a fixed-length card file of 256-byte records with these fields and
// records, indexed at density 1.
void make_card_file(const BenchDir& dir, const std::string& name, const std::vector<std::string>& fields,
                    const std::vector<std::string>& records) {
  std::string keys = " FO" + name + "\r" "\r" "\r" "\r" + std::to_string(kRecordSize) + Down +
                     std::to_string(fields.size()) + Down + Down + Down + "1" + F10;
  for (std::size_t i = 0; i < fields.size(); ++i) keys += fields[i] + (i + 1 == fields.size() ? F10 : Enter);
  dir.run(keys + Esc);
  std::string bytes;
  for (const std::string& r : records) {
    std::string padded = r.substr(0, kRecordSize - 1);
    padded.resize(kRecordSize, '\0');
    bytes += padded;
  }
  dir.write(name + ".FYL", bytes, true);
  // An index of its header alone is too short for the records added here
  // (Open would name it damaged): the file opens without one until indexed.
  if (!records.empty()) std::filesystem::remove(dir.file(name + ".MAP"));
  dir.run(" FO" + name + "\r" + Esc + "I" "1" + Esc);
}

// Copies every record of FROM into the empty TO, in file order or sorted on
// fields A then B, once per iteration; TO is emptied between iterations.
void run_copies(benchmark::State& state, const std::vector<std::string>& fields,
                const std::vector<std::string>& records, bool sorted) {
  BenchDir dir;
  if (!dir.ok()) {
    state.SkipWithError("no directory");
    return;
  }
  make_card_file(dir, "FROM", fields, records);
  make_card_file(dir, "TO", fields, {});
  const std::string empty_source = dir.read("TO.FYL");
  const std::string empty_index = dir.read("TO.MAP");
  const std::string keys = std::string(" FO" "FROM\r" "TO\r") + Esc + "R" "12" "C" "\r" "\r" "\r" +
                           (sorted ? "y" "a" "b" : "n") + Esc + Esc + Esc;
  for (auto _ : state) {
    state.PauseTiming();
    dir.write("TO.FYL", empty_source);
    dir.write("TO.MAP", empty_index);
    state.ResumeTiming();
    dir.run(keys);
  }
  const std::size_t copied = (dir.read("TO.FYL").size() - empty_source.size()) / kRecordSize;
  if (copied != records.size()) state.SkipWithError("not every record was copied");
  state.counters["records/s"] =
      benchmark::Counter(static_cast<double>(records.size()) * static_cast<double>(state.iterations()),
                         benchmark::Counter::kIsRate);
}

void BM_CopyBetweenIndexedFiles(benchmark::State& state) {
  std::mt19937 rng(7);
  std::vector<std::string> records;
  for (int n = 0; n < 100000; ++n) records.push_back(random_words(rng, kRecordSize - 1));
  run_copies(state, {}, records, false);
}
BENCHMARK(BM_CopyBetweenIndexedFiles)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

void BM_SortedCopyOnTwoFields(benchmark::State& state) {
  std::mt19937 rng(11);
  std::vector<std::string> records;
  for (int n = 0; n < transfer::kSortLimit; ++n)
    records.push_back(random_words(rng, 12) + "\x12\r" + random_words(rng, 20) + "\x12\r" + random_words(rng, 60));
  run_copies(state, {"Name", "City", "Notes"}, records, true);
}
BENCHMARK(BM_SortedCopyOnTwoFields)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// The sort alone: 4,000 keys of two fields, many of them equal in part.
void BM_SortKeys(benchmark::State& state) {
  std::vector<std::uint8_t> bytes(transfer::kSortAreaSize);
  transfer::SortArea area(bytes);
  std::mt19937 rng(3);
  std::vector<std::string> keys;
  std::size_t next = 0;
  for (int i = 0; i < transfer::kSortLimit; ++i) {
    const std::string record = random_words(rng, 14) + "\x12\r" + random_words(rng, 14);
    std::vector<std::uint8_t> text(record.begin(), record.end());
    text.push_back(0);
    area.set_entry(i, static_cast<std::uint32_t>(transfer::kSortTableSize + next));
    next += transfer::write_key_string(area.key_area().subspan(next), i, text, true, {1, 2});
  }
  const std::vector<std::uint8_t> built = bytes;
  for (auto _ : state) {
    state.PauseTiming();
    bytes = built;
    state.ResumeTiming();
    transfer::sort_keys(area, transfer::kSortLimit);
  }
  benchmark::DoNotOptimize(bytes.data());
}
BENCHMARK(BM_SortKeys)->Unit(benchmark::kMillisecond);

}  // namespace
