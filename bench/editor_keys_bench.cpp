// How fast the editor's key loop takes keys on the virtual platform: typing
// into the middle of a full page (with the splits and word wraps that typing
// brings), typing and deleting (with the re-layouts that deletion brings),
// and a re-layout on every key. Each run of the editor lays a record out,
// draws it, and then takes the keys; the keys per second count every key.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>

#include "console/virtual_platform.h"
#include "editor/edit_record.h"
#include "editor/editor_run.h"
#include "storage/card_files.h"

namespace {

using namespace fylo;
using namespace fylo::console::keys;

// More than a page of full lines: 14 paragraphs of three lines each, with
// room left in the line buffer for the lines that typing opens.
std::string full_page() {
  std::string text;
  for (int p = 0; p < 14; ++p) {
    for (int w = 0; w < 22; ++w) text += "word" + std::to_string(p * 22 + w) + ' ';
    text += "end.\r";
  }
  return text;
}

class EditorBench {
 public:
  EditorBench() {
    storage::FileSlot& slot = files_.slot(1);
    slot.status = 'O';
    slot.record_size = 4800;
    std::memcpy(slot.file_name.data() + storage::kFileNamePrefix, "CARDS.FYL", 9);
  }

  // True when the last run ended in the editor with the status row showing,
  // not at a message that took the keys meant for the text.
  bool ended_editing() const { return con_.screen().row_text(23).starts_with("Block origin"); }

  // Runs the editor on the text with the keys, until they run out.
  void run(const std::string& text, const std::string& keys) {
    auto record = files_.record_buffer();
    std::fill(record.begin(), record.end(), std::uint8_t{0});
    std::copy(text.begin(), text.end(), record.begin());
    platform_.add_keys(keys);
    try {
      editor::edit_record(run_.context, files_, 1);
    } catch (const console::RunEnded&) {
    }
  }

 private:
  console::VirtualPlatform platform_;
  console::Console con_{platform_};
  storage::CardFiles files_;
  editor::EditorRun run_{con_};
};

// To line 11 (row 10 of the window), column 21: inside a full line.
std::string to_middle_of_page() {
  std::string keys;
  for (int i = 0; i < 10; ++i) keys += Down;
  for (int i = 0; i < 20; ++i) keys += Right;
  return keys;
}
constexpr int kMoveKeys = 30;

void report(benchmark::State& state, const EditorBench& bench, int keys_per_run) {
  if (!bench.ended_editing()) state.SkipWithError("the keys did not all reach the editor");
  state.counters["keys/s"] = benchmark::Counter(static_cast<double>(keys_per_run) * state.iterations(),
                                                benchmark::Counter::kIsRate);
}

void BM_TypeInTheMiddleOfAFullPage(benchmark::State& state) {
  const std::string text = full_page();
  const int typed = static_cast<int>(state.range(0));
  std::string keys = to_middle_of_page();
  for (int i = 0; i < typed; ++i) keys += i % 6 == 5 ? ' ' : static_cast<char>('a' + i % 26);
  EditorBench bench;
  for (auto _ : state) bench.run(text, keys);
  report(state, bench, typed + kMoveKeys);
}
BENCHMARK(BM_TypeInTheMiddleOfAFullPage)->Arg(0)->Arg(60)->Arg(600);

void BM_TypeAndBackspace(benchmark::State& state) {
  const std::string text = full_page();
  std::string keys = to_middle_of_page();
  for (int i = 0; i < 300; ++i) keys += "x" + Backspace;
  EditorBench bench;
  for (auto _ : state) bench.run(text, keys);
  report(state, bench, 600 + kMoveKeys);
}
BENCHMARK(BM_TypeAndBackspace);

// Ins twice: leaving insert mode re-lays the whole record out.
void BM_RelayoutOnEveryOtherKey(benchmark::State& state) {
  const std::string text = full_page();
  std::string keys = to_middle_of_page();
  for (int i = 0; i < 300; ++i) keys += Ins + Ins;
  EditorBench bench;
  for (auto _ : state) bench.run(text, keys);
  report(state, bench, 600 + kMoveKeys);
}
BENCHMARK(BM_RelayoutOnEveryOtherKey);

}  // namespace
