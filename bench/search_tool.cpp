// The process that bench/compare.sh times for Fylo: a small driver over the
// libraries, one job per run.
//
//   search_tool text FORTUNE_DIR RECORDS OUT.TXT   sentences of the fortune
//       files made into RECORDS records, one a line (the same text every run)
//   search_tool card TEXT CARD.FYL                 the lines as a VLR card file
//   search_tool index CARD.FYL                     Files Index at density 1 (and
//       the index's signature cache, in the user's cache directory)
//   search_tool search CARD.FYL KEY                one automatic search of the
//       indexed file, found records shown as top lines; prints the found count
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/file_system.h"
#include "console/virtual_platform.h"
#include "editor/block_store.h"
#include "editor/line_buffer.h"
#include "editor/record_editor.h"
#include "files/card_file.h"
#include "files/file_commands.h"
#include "files/index_command.h"
#include "search/search_driver.h"
#include "search/search_state.h"
#include "storage/card_files.h"
#include "storage/source_header_format.h"

namespace {

using namespace fylo;
constexpr int kSlot = 1;
constexpr std::size_t kShortestSentence = 12;

// The sentences of every fortune file, runs of white space made one blank.
// Bytes outside printable ASCII become blanks, so that grep in the C locale
// and the search fold letters alike.
std::vector<std::string> sentences_of(const std::string& dir) {
  std::vector<std::string> sentences;
  std::vector<std::filesystem::path> paths;
  for (const auto& entry : std::filesystem::directory_iterator(dir))
    if (entry.is_regular_file() && !entry.path().has_extension()) paths.push_back(entry.path());
  std::sort(paths.begin(), paths.end());
  for (const auto& path : paths) {
    std::ifstream in(path, std::ios::binary);
    std::string sentence;
    char c = 0;
    auto finish = [&] {
      while (!sentence.empty() && sentence.back() == ' ') sentence.pop_back();
      if (sentence.size() >= kShortestSentence) sentences.push_back(sentence);
      sentence.clear();
    };
    while (in.get(c)) {
      const auto b = static_cast<unsigned char>(c);
      if (c == '%') {  // a fortune ends
        finish();
        continue;
      }
      const bool blank = b <= ' ' || b >= 127;
      if (blank) {
        if (!sentence.empty() && sentence.back() != ' ') sentence += ' ';
        continue;
      }
      sentence += c;
      if (c == '.' || c == '!' || c == '?') finish();
    }
    finish();
  }
  return sentences;
}

int make_text(const std::string& dir, long records, const std::string& out_path) {
  const std::vector<std::string> sentences = sentences_of(dir);
  if (sentences.empty()) return 1;
  std::mt19937 rng(19);
  std::ofstream out(out_path, std::ios::binary);
  std::string line;
  for (long n = 0; n < records; ++n) {
    // Records of 60 to 400 bytes, a few sentences each.
    const std::size_t target = 60 + rng() % 340;
    line.clear();
    while (line.size() < target) {
      if (!line.empty()) line += ' ';
      line += sentences[rng() % sentences.size()];
    }
    line.resize(std::min<std::size_t>(line.size(), 480));
    out << line << '\n';
  }
  return out ? 0 : 1;
}

class Run {
 public:
  explicit Run(const std::string& card)
      : con_(platform_),
        fs_(std::filesystem::absolute(card).parent_path().string()),
        commands_(con_, files_, fs_),
        name_{std::filesystem::path(card).filename().string(), storage::ExtensionKind::kOther} {
    files_.use_signature_caches({storage::user_cache_directory(), {}});
  }
  ~Run() { files_.reset_slot(kSlot); }

  console::Console& console() { return con_; }
  storage::CardFiles& files() { return files_; }

  bool open() { return files::open_card_file(files_, fs_, kSlot, name_).ok(); }
  bool index() { return open() && files::build_index(commands_, kSlot, 1).ok() && files_.slot(kSlot).indexed(); }

 private:
  console::VirtualPlatform platform_;
  console::Console con_;
  console::FileSystem fs_;
  storage::CardFiles files_;
  files::FileCommands commands_;
  storage::NameBuffer name_;
};

int make_card(const std::string& text_path, const std::string& card) {
  {
    storage::CardFiles files;
    storage::FileSlot& slot = files.slot(kSlot);
    slot.file_type = storage::file_type::kVlr;
    slot.record_size = 32;
    slot.set_strings_per_record(1);
    slot.set_block_geometry(storage::file_type::kVlr);
    slot.source = console::File::create(card);
    if (!files.write_header('S', kSlot).ok()) return 1;
    slot.source = console::File{};
  }
  std::ifstream in(text_path, std::ios::binary);
  std::ofstream out(card, std::ios::binary | std::ios::app);
  for (std::string line; std::getline(in, line);) {
    out << line;
    out.put('\0');
  }
  return out ? 0 : 1;
}

int index_card(const std::string& card) { return Run(card).index() ? 0 : 1; }

int search_card(const std::string& card, const std::string& key) {
  Run run(card);
  if (!run.open() || !run.files().slot(kSlot).indexed()) {
    std::fprintf(stderr, "cannot open %s with its index\n", card.c_str());
    return 1;
  }
  search::SearchState state;
  state.options.mode = search::search_mode::kAutomatic;
  state.options.display = search::display::kTopline;
  std::strncpy(state.keys.line(0).data(), key.c_str(), search::kKeyLength);
  state.keys.parse_search_keys(0);
  editor::LineBuffer lines;
  editor::BlockStore blocks;
  editor::EditorContext context{run.console(), lines, blocks};
  search::SearchDriver driver(run.files(), state, context);
  driver.search_file(kSlot);
  std::printf("%ld\n", static_cast<long>(driver.counts().found));
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> a(argv + 1, argv + argc);
  if (a.size() == 4 && a[0] == "text") return make_text(a[1], std::stol(a[2]), a[3]);
  if (a.size() == 3 && a[0] == "card") return make_card(a[1], a[2]);
  if (a.size() == 2 && a[0] == "index") return index_card(a[1]);
  if (a.size() == 3 && a[0] == "search") return search_card(a[1], a[2]);
  std::fprintf(stderr,
               "usage: search_tool text FORTUNE_DIR RECORDS OUT | card TEXT CARD | index CARD | search CARD KEY\n");
  return 2;
}
