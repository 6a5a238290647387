// How long the editor takes to lay a full record out and gather it back:
// the work of every re-layout (leaving insert mode, Enter, a join).
#include <benchmark/benchmark.h>

#include <array>
#include <string>

#include "editor/gather.h"
#include "editor/layout.h"
#include "storage/record_text.h"

namespace {

using namespace fylo::editor;

std::array<std::uint8_t, fylo::storage::kRecordBufferSize> full_record() {
  std::string text;
  for (int i = 0; text.size() < 4600; ++i) text += (i % 9 == 8 ? "end.\r" : "words ") + std::to_string(i) + ' ';
  text.resize(4600);
  std::array<std::uint8_t, fylo::storage::kRecordBufferSize> buffer{};
  std::copy(text.begin(), text.end(), buffer.begin());
  return buffer;
}

void BM_LayoutRecord(benchmark::State& state) {
  const auto source = full_record();
  RecordForm form;
  LineBuffer lines;
  for (auto _ : state) {
    auto text = source;
    benchmark::DoNotOptimize(layout_record(form, text, lines, 0));
  }
}
BENCHMARK(BM_LayoutRecord);

void BM_Relayout(benchmark::State& state) {
  auto text = full_record();
  RecordForm form;
  LineBuffer lines;
  CursorPosition cursor = layout_record(form, text, lines, 0);
  for (auto _ : state) {
    gather_record(form, 'C', text, lines, {30, 10});
    cursor = layout_record(form, text, lines, 0);
    benchmark::DoNotOptimize(cursor);
  }
}
BENCHMARK(BM_Relayout);

}  // namespace
