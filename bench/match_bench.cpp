// How fast the search decides: index blocks screened per second (every
// block of an indexed file is screened), and record text matched per second
// for a plain word and for a key with wildcards (every record that passes
// the screen, and every record of an unindexed file, is matched).
#include <benchmark/benchmark.h>

#include <array>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "index/signature.h"
#include "search/block_screen.h"
#include "search/probe_list.h"
#include "search/record_matcher.h"
#include "search/search_keys.h"
#include "storage/record_text.h"

namespace {

using namespace fylo;
using namespace fylo::search;

SearchKeys keys_for(const char* global, int line = 0, const char* field = nullptr, int fields = 0) {
  SearchKeys keys;
  std::strncpy(keys.line(0).data(), global, kKeyLength);
  if (field) std::strncpy(keys.line(line).data(), field, kKeyLength);
  keys.parse_search_keys(fields);
  return keys;
}

std::string prose(std::size_t length, unsigned seed) {
  static const char* words[] = {"the", "card", "file", "holds", "records", "of", "free", "text", "and",
                                "fields", "with", "names", "addresses", "notes", "about", "people"};
  std::mt19937 random(seed);
  std::string text;
  while (text.size() < length) {
    text += words[random() % 16];
    text += random() % 12 == 0 ? '\r' : ' ';
  }
  text.resize(length);
  return text;
}

// Blocks of 16 records each with some text, hashed at density D.
std::vector<std::array<std::uint8_t, 512>> blocks(int d, int count) {
  std::vector<std::array<std::uint8_t, 512>> out(static_cast<std::size_t>(count));
  const int r = 16 / d;
  for (int b = 0; b < count; ++b) {
    for (int p = 0; p < r; ++p) {
      const std::string text = prose(300, static_cast<unsigned>(b * 16 + p)) + '\0';
      index::compute_signature(d, p * d, {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()},
                               out[static_cast<std::size_t>(b)]);
    }
  }
  return out;
}

void BM_ScreenBlock(benchmark::State& state) {
  const int d = static_cast<int>(state.range(0));
  const auto area = blocks(d, 256);
  const SearchKeys keys = keys_for("philadelphia&smith|baltimore", 1, "john&smith", 2);
  const ProbeList probes = build_probe_list(keys, 2);
  const BlockScreen screen(d);
  std::size_t b = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(screen.screen_block(probes, area[b]));
    b = (b + 1) & 255;
  }
  state.SetItemsProcessed(state.iterations());
  state.SetLabel("blocks");
}
BENCHMARK(BM_ScreenBlock)->Arg(1)->Arg(4)->Arg(16);

void match_bench(benchmark::State& state, const char* key, int fields) {
  std::string text = prose(4000, 1);
  if (fields > 0)
    for (std::size_t i = 500; i + 1 < text.size(); i += 500) {
      text[i] = '\x12';
      text[i + 1] = '\r';
    }
  text += '\0';
  const SearchKeys keys = keys_for(key, 0, nullptr, fields);
  const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
  for (auto _ : state) benchmark::DoNotOptimize(match_record(keys, bytes, fields));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(text.size()));
}

// Words the text lacks, so that all of it is searched; "papers" begins with
// a letter that the text has often, "zebra" with one it lacks.
void BM_MatchPlainWord(benchmark::State& state) { match_bench(state, "Papers", 0); }
BENCHMARK(BM_MatchPlainWord);
void BM_MatchPlainWordRareLetter(benchmark::State& state) { match_bench(state, "Zebra", 0); }
BENCHMARK(BM_MatchPlainWordRareLetter);
void BM_MatchPlainWordInFields(benchmark::State& state) { match_bench(state, "papers", 8); }
BENCHMARK(BM_MatchPlainWordInFields);
void BM_MatchWildcards(benchmark::State& state) { match_bench(state, "p?per*s", 0); }
BENCHMARK(BM_MatchWildcards);
void BM_MatchLeadingRun(benchmark::State& state) { match_bench(state, "*papers", 0); }
BENCHMARK(BM_MatchLeadingRun);

}  // namespace
