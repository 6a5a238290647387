// The whole program on the virtual platform, driven by arbitrary keys from
// the title screen on, in a folder holding a small card file: no key
// sequence may crash it, read out of bounds or hang it (libFuzzer's timeout).
//
// Typed names stay in the folder: the bytes that name another drive or
// folder ("/", "\", ":") become "x", and ".." becomes "x.", so that no run
// writes or removes anything outside it.
#include <cstdint>
#include <string>

#include "app/application.h"
#include "console/virtual_platform.h"
#include "files/card_file.h"
#include "fuzz/fuzz_support.h"

namespace {

using namespace fylo;

// The card file every run starts with: made once, written afresh each run.
struct StartingFiles {
  std::string source, index;
};

StartingFiles make_starting_files(const fuzzing::FuzzDir& dir) {
  dir.clear();
  const console::FileSystem fs(dir.path());
  storage::CardFiles files;
  storage::FileSlot& slot = files.slot(1);
  slot.file_type = storage::file_type::kVlr;
  slot.record_size = 32;
  slot.set_strings_per_record(2);
  const storage::NameBuffer name{"CARDS.FYL", storage::ExtensionKind::kOther};
  if (files::create_card_file(files, fs, 1, name).ok()) {
    const std::string texts[] = {"John Smith\r12 High Street\rBaltimore", "Mary Jones\rPhiladelphia",
                                 "\x05\x02\x40With its own margins and \x95"
                                 "bold\xA2 words"};
    for (int n = 1; n <= 3; ++n) {
      auto buffer = files.record_buffer();
      std::fill(buffer.begin(), buffer.end(), std::uint8_t{0});
      std::copy(texts[n - 1].begin(), texts[n - 1].end(), buffer.begin());
      (void)files::store_record(files, 1, n);
    }
  }
  files.reset_slot(1);
  return {dir.read("CARDS.FYL"), dir.read("CARDS.MAP")};
}

std::string confined(const std::uint8_t* data, std::size_t size) {
  std::string keys(reinterpret_cast<const char*>(data), size);
  for (std::size_t i = 0; i < keys.size(); ++i) {
    char& c = keys[i];
    if (c == '/' || c == '\\' || c == ':') c = 'x';
    if (c == '.' && i + 1 < keys.size() && keys[i + 1] == '.') c = 'x';
  }
  return keys;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const fuzzing::FuzzDir dir;
  static const StartingFiles start = make_starting_files(dir);
  dir.clear();
  dir.write("CARDS.FYL", start.source);
  dir.write("CARDS.MAP", start.index);
  console::VirtualPlatform platform(confined(data, size));
  app::Application application(platform, dir.path(), dir.path() + "/.cache");
  (void)application.run();
  return 0;
}
