// Index building of a 100,000-record fixed-length file of 256-byte records:
// it should run at the speed of the signature hash, not of single-byte I/O.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "console/console.h"
#include "console/virtual_platform.h"
#include "files/card_file.h"
#include "files/index_command.h"
#include "storage/card_files.h"
#include "files/file_commands.h"
#include "storage/header_codec.h"

namespace {

using namespace fylo;

constexpr int kRecords = 100000;
constexpr int kRecordSize = 256;

// Gives 255 bytes, so that the zero byte written after it fills a record of 256. The loop stops
// once the text has 244 characters or more; the longest word with its blank takes 8, so the text
// is at most 251 long and the resize only pads with blanks, never cutting a word.
std::string random_text(std::mt19937& rng) {
  static const char* words[] = {"alpha", "beta",  "card",   "file",    "index", "search",
                                "smith", "john",  "street", "letters", "notes", "market",
                                "river", "house", "garden", "bread",   "coffee", "record"};
  std::string text;
  while (text.size() < kRecordSize - 12) text += std::string(words[rng() % 18]) + ' ';
  text.resize(kRecordSize - 1, ' ');
  return text;
}

void BM_IndexBuild(benchmark::State& state) {
  std::string dir = (std::filesystem::temp_directory_path() / "fylo-bench-XXXXXX").string();
  // mkdtemp writes the final name over the X's in dir itself, so the paths built below lead to the
  // real directory.
  if (!::mkdtemp(dir.data())) {
    state.SkipWithError("mkdtemp failed");
    return;
  }
  console::VirtualPlatform platform;
  console::Console con(platform);
  console::FileSystem fs(dir);
  storage::CardFiles files;
  files::FileCommands commands(con, files, fs);

  // The source file: a header written by the storage code, then the records.
  storage::FileSlot& slot = files.slot(1);
  slot.record_size = kRecordSize;
  slot.set_block_geometry(storage::file_type::kFixed);
  slot.source = console::File::create(dir + "/BIG.FYL");
  if (!files.write_header('S', 1).ok()) {
    state.SkipWithError("header not written");
    return;
  }
  // The slot gives up its file before the stream below opens the same path; append mode then puts
  // the records straight after the header.
  slot.source = console::File{};
  {
    // The stream lives only in this block: its end flushes and closes the file, so all 25,600,000
    // bytes of records are written before the file is opened again as a source.
    std::ofstream out(dir + "/BIG.FYL", std::ios::binary | std::ios::app);
    std::mt19937 rng(7);
    for (int n = 0; n < kRecords; ++n) out << random_text(rng) << '\0';
  }
  const storage::NameBuffer name{"BIG.FYL", storage::ExtensionKind::kOther};
  if (!files::open_source_file(files, fs, 1, name).ok() || !files.read_header(1, 'S').ok()) {
    state.SkipWithError("source not opened");
    return;
  }
  slot.status = 'O';
  slot.data_start = 256;
  slot.record_count = files.record_count(1);

  for (auto _ : state) {
    if (!files::build_index(commands, 1, 1).ok()) state.SkipWithError("index not built");
  }
  state.counters["records/s"] =
      benchmark::Counter(static_cast<double>(kRecords) * state.iterations(), benchmark::Counter::kIsRate);
  // The slot is reset first, while the directory that holds its files still exists.
  files.reset_slot(1);
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_IndexBuild)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
