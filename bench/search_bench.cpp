// A whole search pass in automatic mode, on the virtual platform, over a
// card file of 1,000,000 records of 256 bytes of varied words indexed at
// density 1 (fixed-length, and the same records as a VLR file), against
// grep -c -i for the same word over the same text, one record a line.
//
// Keys: a rare word of ten letters (in one record of 10,000), a common word
// (in seven records of ten), two words joined by & (each in one record of
// seven) and a wildcard key (colou*r; color and colour are each in one
// record of thirty). Each benchmark reports the records found and screened,
// grep's best time for its word and the ratio of the search's time to it.
// The files are made once, in a temporary directory removed at the end.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/virtual_platform.h"
#include "editor/block_store.h"
#include "editor/line_buffer.h"
#include "editor/record_editor.h"
#include "files/card_file.h"
#include "files/index_command.h"
#include "search/search_driver.h"
#include "search/search_state.h"
#include "storage/card_files.h"
#include "files/file_commands.h"

namespace {

using namespace fylo;
using Clock = std::chrono::steady_clock;

constexpr int kRecords = 1000000;
constexpr std::size_t kRecordSize = 256;
constexpr int kFixedFile = 1;
constexpr int kVlrFile = 2;

std::string record_text(std::mt19937& rng, const std::vector<std::string>& vocabulary, int n) {
  std::string text;
  auto plant = [&](const char* word) {
    text += word;
    text += ' ';
  };
  if (n % 10000 == 5000) plant("quarantine");
  if (rng() % 10 < 7) plant(rng() % 4 == 0 ? "Market" : "market");
  if (rng() % 7 == 0) plant("river");
  if (rng() % 7 == 0) plant("garden");
  if (rng() % 30 == 0) plant("colour");
  if (rng() % 30 == 0) plant("color");
  while (text.size() < kRecordSize - 1) {
    // Skewed towards the first words, as real text is.
    const double u = static_cast<double>(rng()) / static_cast<double>(std::mt19937::max());
    text += vocabulary[static_cast<std::size_t>(u * u * u * static_cast<double>(vocabulary.size()))];
    text += rng() % 9 == 0 ? ", " : " ";
  }
  text.resize(kRecordSize - 1);
  // The planted words go somewhere inside the record, not always first.
  std::rotate(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(rng() % 64), text.end());
  return text;
}

// The card files and the text file, made once for all the benchmarks.
class Data {
 public:
  Data() : con_(platform_), commands_(con_, files_, fs_) {}
  ~Data() {
    for (int f = 1; f <= 2; ++f) files_.reset_slot(f);
    if (!dir_.empty()) std::filesystem::remove_all(dir_);
  }

  bool make() {
    dir_ = (std::filesystem::temp_directory_path() / "fylo-search-bench-XXXXXX").string();
    if (!::mkdtemp(dir_.data())) return false;
    fs_ = console::FileSystem(dir_);
    std::vector<std::string> vocabulary;
    std::mt19937 rng(11);
    for (int w = 0; w < 20000; ++w) {
      std::string word;
      const int length = 3 + static_cast<int>(rng() % 7);
      for (int i = 0; i < length; ++i) word += static_cast<char>('a' + rng() % 26);
      vocabulary.push_back(word);
    }
    if (!start_file(kFixedFile, "FIXED.FYL", storage::file_type::kFixed, kRecordSize)) return false;
    if (!start_file(kVlrFile, "VLR.FYL", storage::file_type::kVlr, 32)) return false;
    {
      std::ofstream fixed(dir_ + "/FIXED.FYL", std::ios::binary | std::ios::app);
      std::ofstream vlr(dir_ + "/VLR.FYL", std::ios::binary | std::ios::app);
      std::ofstream text(text_path(), std::ios::binary);
      std::string out_fixed, out_vlr, out_text;
      for (int n = 1; n <= kRecords; ++n) {
        const std::string t = record_text(rng, vocabulary, n);
        out_fixed += t;
        out_fixed += '\0';
        out_vlr += t;
        out_vlr += '\0';
        out_text += t;
        out_text += '\n';
        if (n % 4096 == 0 || n == kRecords) {
          fixed << out_fixed;
          vlr << out_vlr;
          text << out_text;
          out_fixed.clear();
          out_vlr.clear();
          out_text.clear();
        }
      }
    }
    return open_and_index(kFixedFile, "FIXED.FYL") && open_and_index(kVlrFile, "VLR.FYL");
  }

  storage::CardFiles& files() { return files_; }
  console::Console& console() { return con_; }
  std::string text_path() const { return dir_ + "/TEXT.TXT"; }

 private:
  bool start_file(int f, const std::string& name, int type, std::size_t size) {
    storage::FileSlot& slot = files_.slot(f);
    slot.file_type = type;
    slot.record_size = static_cast<int>(size);
    slot.set_strings_per_record(1);
    slot.set_block_geometry(type);
    slot.source = console::File::create(dir_ + "/" + name);
    const bool ok = files_.write_header('S', f).ok();
    slot.source = console::File{};
    return ok;
  }

  bool open_and_index(int f, const std::string& name) {
    const storage::NameBuffer typed{name, storage::ExtensionKind::kOther};
    if (!files::open_source_file(files_, fs_, f, typed).ok() || !files_.read_header(f, 'S').ok()) return false;
    storage::FileSlot& slot = files_.slot(f);
    // The index file takes its name from the slot's.
    std::copy(name.begin(), name.end(), slot.file_name.begin() + storage::kFileNamePrefix);
    slot.status = 'O';
    slot.data_start = 256;
    slot.set_strings_per_record(1);
    if (!files::build_index(commands_, f, 1).ok() || !slot.indexed()) return false;
    if (!files_.recount_records(f).ok()) return false;
    return files_.record_count(f) == kRecords;
  }

  std::string dir_;
  console::VirtualPlatform platform_;
  console::Console con_;
  console::FileSystem fs_;
  storage::CardFiles files_;
  files::FileCommands commands_;
};

Data* data() {
  static std::unique_ptr<Data> made = [] {
    auto d = std::make_unique<Data>();
    if (!d->make()) d.reset();
    return d;
  }();
  return made.get();
}

// grep's best time of three for the word, and the count it gives.
double grep_seconds(const std::string& word, long& count) {
  double best = 1e9;
  for (int i = 0; i < 3; ++i) {
    const std::string command = "grep -c -i '" + word + "' " + data()->text_path();
    const auto start = Clock::now();
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return -1;
    if (std::fscanf(pipe, "%ld", &count) != 1) count = -1;
    ::pclose(pipe);
    best = std::min(best, std::chrono::duration<double>(Clock::now() - start).count());
  }
  return best;
}

void search_pass(benchmark::State& state, int f, const char* key, const char* grep_word) {
  Data* d = data();
  if (!d) {
    state.SkipWithError("the card files could not be made");
    return;
  }
  storage::CardFiles& files = d->files();
  search::SearchState search_state;
  search_state.options.mode = search::search_mode::kAutomatic;
  search_state.options.display = search::display::kTopline;
  std::strncpy(search_state.keys.line(0).data(), key, search::kKeyLength);
  search_state.keys.parse_search_keys(0);
  editor::LineBuffer lines;
  editor::BlockStore blocks;
  editor::EditorContext context{d->console(), lines, blocks};
  search::SearchDriver driver(files, search_state, context);

  double seconds = 0;
  search::SearchCounts before;
  search::SearchCounts after;
  for (auto _ : state) {
    before = driver.counts();
    const auto start = Clock::now();
    driver.search_file(f);
    seconds += std::chrono::duration<double>(Clock::now() - start).count();
    after = driver.counts();
  }
  const double pass = seconds / static_cast<double>(state.iterations());
  const long found = after.found - before.found;
  state.counters["found"] = static_cast<double>(found);
  state.counters["screened"] = static_cast<double>(after.screened - before.screened);
  state.counters["searched"] = static_cast<double>(after.searched - before.searched);
  long grep_count = 0;
  const double grep = grep_seconds(grep_word, grep_count);
  state.counters["grep_ms"] = grep * 1000;
  state.counters["grep_count"] = static_cast<double>(grep_count);
  state.counters["ratio"] = pass / grep;
  // For a plain word the two must agree: one record is one line.
  if (std::strcmp(key, grep_word) == 0 && grep_count != found) state.SkipWithError("grep counts other records");
}

void BM_FixedRareWord(benchmark::State& s) { search_pass(s, kFixedFile, "Quarantine", "quarantine"); }
void BM_FixedCommonWord(benchmark::State& s) { search_pass(s, kFixedFile, "market", "market"); }
void BM_FixedTwoKeys(benchmark::State& s) { search_pass(s, kFixedFile, "river&garden", "river"); }
void BM_FixedWildcard(benchmark::State& s) { search_pass(s, kFixedFile, "colou*r", "colou*r"); }
void BM_VlrRareWord(benchmark::State& s) { search_pass(s, kVlrFile, "Quarantine", "quarantine"); }
void BM_VlrCommonWord(benchmark::State& s) { search_pass(s, kVlrFile, "market", "market"); }
void BM_VlrTwoKeys(benchmark::State& s) { search_pass(s, kVlrFile, "river&garden", "river"); }
void BM_VlrWildcard(benchmark::State& s) { search_pass(s, kVlrFile, "colou*r", "colou*r"); }

BENCHMARK(BM_FixedRareWord)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_FixedCommonWord)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_FixedTwoKeys)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_FixedWildcard)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_VlrRareWord)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_VlrCommonWord)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_VlrTwoKeys)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_VlrWildcard)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
