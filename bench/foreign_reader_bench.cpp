// How fast foreign text files are read record by record in file order, in
// MB/s of file.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <random>
#include <string>

#include "console/console.h"
#include "console/file_system.h"
#include "console/virtual_platform.h"
#include "storage/card_files.h"

namespace {

namespace storage = fylo::storage;

// A letter-like text file of about 16 MiB: paragraphs of lines, blank lines
// between them.
std::string make_file(const char* line_end) {
  // mkstemp replaces the X's in place, so the pattern must be a writable array; after the call it
  // holds the real path, which is what gets returned. The descriptor is closed at once because the
  // text is written through a stream opened by name.
  char pattern[] = "/tmp/fylo-foreign-bench-XXXXXX";
  const int fd = ::mkstemp(pattern);
  if (fd >= 0) ::close(fd);
  // The fixed seed gives the same sequence of words on every run.
  std::mt19937 random(11);
  static const char* words[] = {"Dear", "John", "the", "meeting", "is", "on", "Tuesday", "at", "ten",
                                "please", "bring", "the", "cards", "and", "the", "index"};
  std::string text;
  // The size is tested only between paragraphs, so the text can pass 16,777,216 bytes, but by less
  // than one paragraph.
  while (text.size() < 16u << 20) {
    for (int line = 0; line < 4; ++line) {
      for (int w = 0; w < 9; ++w) {
        text += words[random() % 16];
        text += ' ';
      }
      text += line_end;
    }
    text += line_end;
  }
  // The temporary stream is destroyed at the end of this statement, which flushes and closes it,
  // so the file is complete before its path is returned.
  std::ofstream(pattern, std::ios::binary).write(text.data(), static_cast<std::streamsize>(text.size()));
  return pattern;
}

void read_whole_file(benchmark::State& state, int type, const char* line_end) {
  const std::string path = make_file(line_end);
  fylo::console::VirtualPlatform platform;
  fylo::console::Console con(platform);
  storage::CardFiles files;
  storage::FileSlot& s = files.slot(1);
  s.source = fylo::console::File::open(path);
  s.status = 'O';
  s.file_type = type;
  s.delimiter = {13, 13};
  s.record_size = 1;
  const std::int64_t size = s.source.size();
  std::int64_t records = 0;
  for (auto _ : state) {
    // Each pass starts with a read at 0 and then steps with -1 until the end is reported. The
    // counter goes up once per step, including the one that meets the end, but not for this first
    // read.
    bool end = files.read_record(1, 0).end_of_file;
    while (!end) {
      end = files.read_record(1, -1).end_of_file;
      ++records;
    }
    benchmark::DoNotOptimize(files.record_buffer().data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * size);
  state.counters["records"] = benchmark::Counter(static_cast<double>(records), benchmark::Counter::kIsRate);
  std::remove(path.c_str());
}

void BM_AsciiCrLf(benchmark::State& state) { read_whole_file(state, storage::file_type::kAscii, "\r\n"); }
void BM_AsciiBareLf(benchmark::State& state) { read_whole_file(state, storage::file_type::kAscii, "\n"); }
void BM_WordStar(benchmark::State& state) { read_whole_file(state, storage::file_type::kWordStar, "\r\n"); }
void BM_WordPerfect(benchmark::State& state) { read_whole_file(state, storage::file_type::kWordPerfect, "\n"); }
BENCHMARK(BM_AsciiCrLf)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AsciiBareLf)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WordStar)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WordPerfect)->Unit(benchmark::kMillisecond);

}  // namespace
