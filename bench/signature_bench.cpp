// How fast a record's text is hashed into its signature columns, in MB/s of
// record text.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <random>
#include <string>

#include "index/signature.h"
#include "storage/record_text.h"

namespace {

// A record of ordinary words and line ends, as a card holds it.
std::array<std::uint8_t, fylo::storage::kRecordBufferSize> make_record(std::size_t length) {
  static const char* words[] = {"the", "quarterly", "Report", "of", "Fylo", "cards", "index", "signature",
                                "a", "meeting", "with", "Smith", "on", "Tuesday", "ABC", "records"};
  std::mt19937 random(7);
  std::string text;
  while (text.size() < length) {
    text += words[random() % 16];
    text += random() % 9 == 0 ? '\r' : ' ';
  }
  text.resize(length - 1);
  std::array<std::uint8_t, fylo::storage::kRecordBufferSize> record{};
  std::copy(text.begin(), text.end(), record.begin());
  return record;
}

void BM_ComputeSignature(benchmark::State& state) {
  const auto length = static_cast<std::size_t>(state.range(0));
  const int strings_per_record = static_cast<int>(state.range(1));
  const auto record = make_record(length);
  std::array<std::uint8_t, 512> area{};
  for (auto _ : state) {
    fylo::index::clear_signature_columns(strings_per_record, 0, area);
    fylo::index::compute_signature(strings_per_record, 0, record, area);
    benchmark::DoNotOptimize(area.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(length));
}
BENCHMARK(BM_ComputeSignature)->ArgsProduct({{256, 1024, 4800}, {1, 4, 16}});

}  // namespace
