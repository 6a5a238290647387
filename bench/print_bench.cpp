// Records printed per second: the page image built and every byte sent to a
// printer that takes them at once, for the standard listing and for mailing
// labels of an address record.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "editor/line_buffer.h"
#include "print/print_engine.h"
#include "print/printer_format.h"

namespace {

using namespace fylo::print;

// Takes every byte and reports neither Escape nor a failed send, so the engine is never held up
// and the time measured is that of its own work.
class CountingPrinter : public PrinterIo {
 public:
  bool escape_pressed() override { return false; }
  bool send(std::uint8_t) override {
    ++bytes;
    return true;
  }
  void wait_for_paper() override {}
  std::int64_t bytes = 0;
};

// The zero byte is added after the text for the format and the record alike.
std::vector<std::uint8_t> bytes_of(const std::string& s) {
  std::vector<std::uint8_t> v(s.begin(), s.end());
  v.push_back(0);
  return v;
}

void print_records(benchmark::State& state, const std::string& format_text) {
  auto work = std::make_unique<fylo::editor::LineBuffer>();
  // The format is laid out once, before the timed loop, so only the printing of records is
  // measured.
  const PrinterFormat format =
      layout_printer_format(bytes_of(format_text), fylo::editor::Margins{0, 78}, *work);
  fylo::editor::RecordForm form;
  form.number_of_fields = 5;
  const char* names[] = {"", "Name", "Street", "City", "Zip", "Phone"};
  // names[0] is an empty filler that lets the index run with the field numbers 1 to 5; the copy
  // leaves out each name's terminating zero.
  for (int k = 1; k <= 5; ++k) std::copy_n(names[k], std::strlen(names[k]), form.names[k].begin());
  // Five fields in the order of the names above, with \x12\r between one field and the next.
  const auto record = bytes_of("John Smith\x12\r12 Market Street\x12\rPhiladelphia PA\x12\r19106\x12\r215 555 0142");
  CountingPrinter printer;
  PrinterSettings settings;
  auto engine = std::make_unique<PrintEngine>(settings, printer);
  std::int32_t n = 0;
  for (auto _ : state)
    benchmark::DoNotOptimize(engine->print_record_with_format(format, PrintedRecord{record, ++n, &form, "ADDRESS.FYL"}));
  state.SetItemsProcessed(state.iterations());
  // The printer's count runs over all iterations, so the division gives the mean for one record.
  state.counters["bytes/record"] = static_cast<double>(printer.bytes) / static_cast<double>(state.iterations());
}

void BM_StandardListing(benchmark::State& state) { print_records(state, std::string(kStandardListing)); }
BENCHMARK(BM_StandardListing);

void BM_MailingLabels(benchmark::State& state) {
  print_records(state, "@$66 1 80 0 0 N N\r@A\r@B\r@C                    @D\r@=\r@=\r");
}
BENCHMARK(BM_MailingLabels);

}  // namespace
