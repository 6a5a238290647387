// The crash test's helper: makes large card files quickly and checks what a
// killed program left, with the checks of support/card_file_check.h.
//
//   card_file_helper make FILE TYPE COUNT   a card file (TYPE fixed or vlr) of
//                                           COUNT records, with its index
//   card_file_helper check FILE COUNT [N OLD NEW]
//       opens FILE as the program does (settling a move a kill interrupted),
//       checks it, that it has COUNT records, and that record N reads OLD or
//       NEW; a VLR file is checked again after indexing it afresh.
// Prints "ok" or what is wrong, and exits 0 or 1.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "files/card_file.h"
#include "index/signature.h"
#include "support/card_file_check.h"

namespace {

using namespace fylo;

constexpr int kSlot = 1;

// The text of record n as make writes it: words enough to set many bits.
std::string record_text(std::int32_t n) {
  return "Record " + std::to_string(n) + " of the crash test, street " + std::to_string(n % 977) + " town " +
         std::to_string(n % 89);
}

// Control bytes shown as \xNN, so that a message stays on one line.
std::string shown(const std::string& text) {
  std::string out;
  for (const char c : text) {
    if (static_cast<unsigned char>(c) >= 32) {
      out += c;
    } else {
      char code[8];
      std::snprintf(code, sizeof code, "\\x%02X", static_cast<unsigned char>(c));
      out += code;
    }
  }
  return out;
}

int fail(const std::string& what) {
  std::printf("%s\n", what.c_str());
  return 1;
}

int make(const std::filesystem::path& file, const std::string& type, std::int32_t count) {
  const console::FileSystem fs(file.parent_path().string());
  storage::CardFiles files;
  storage::FileSlot& slot = files.slot(kSlot);
  slot.file_type = type == "vlr" ? storage::file_type::kVlr : storage::file_type::kFixed;
  // Fixed records of 100 bytes; VLR records as long as their text (at least
  // 32 bytes, the smallest size the build form takes).
  slot.record_size = slot.file_type == storage::file_type::kVlr ? 32 : 100;
  slot.set_strings_per_record(1);
  const storage::NameBuffer name{file.filename().string(), storage::ExtensionKind::kOther};
  if (const storage::Status made = files::create_card_file(files, fs, kSlot, name); !made.ok())
    return fail("cannot create " + file.string());
  for (std::int32_t n = 1; n <= count; ++n) {
    auto buffer = files.record_buffer();
    std::fill(buffer.begin(), buffer.end(), std::uint8_t{0});
    const std::string text = record_text(n);
    std::copy(text.begin(), text.end(), buffer.begin());
    // Written without a sync for each: the file is synced once at the end.
    if (!files.write_record(kSlot, n).ok() || !index::write_signature(files, kSlot, n).ok())
      return fail("cannot write record " + std::to_string(n));
  }
  if (slot.source.sync() != 0 || slot.index.sync() != 0) return fail("cannot sync");
  return std::printf("ok\n") < 0;
}

int check(const std::filesystem::path& file, std::int32_t count, int argc, char** argv) {
  const console::FileSystem fs(file.parent_path().string());
  storage::CardFiles files;
  const storage::NameBuffer name{file.filename().string(), storage::ExtensionKind::kOther};
  if (const storage::Status opened = files::open_card_file(files, fs, kSlot, name); !opened.ok())
    return fail("cannot open: " + std::string(opened.message()));
  if (std::string fault = testing::check_card_file(files, kSlot); !fault.empty()) return fail(fault);
  if (files.record_count(kSlot) != count)
    return fail(std::to_string(files.record_count(kSlot)) + " records, not " + std::to_string(count));
  if (argc >= 7) {
    const std::int32_t n = std::atoi(argv[4]);
    if (!files.read_record(kSlot, n).ok()) return fail("record " + std::to_string(n) + " unreadable");
    const std::string text = testing::buffer_text(files);
    if (text != argv[5] && text != argv[6])
      return fail("record " + std::to_string(n) + " reads \"" + shown(text) + "\"");
  }
  if (files.slot(kSlot).file_type == storage::file_type::kVlr) {
    const std::string fresh = (file.parent_path() / "FRESH.MAP").string();
    if (!testing::reindex_card_file(files, fs, kSlot, fresh, 1).ok()) return fail("cannot index afresh");
    std::filesystem::remove(fresh);
    if (std::string fault = testing::check_card_file(files, kSlot); !fault.empty())
      return fail("indexed afresh: " + fault);
    if (files.record_count(kSlot) != count)
      return fail("indexed afresh: " + std::to_string(files.record_count(kSlot)) + " records");
  }
  return std::printf("ok\n") < 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string command = argc > 1 ? argv[1] : "";
  if (command == "make" && argc == 5) return make(argv[2], argv[3], std::atoi(argv[4]));
  if (command == "check" && (argc == 4 || argc == 7)) return check(argv[2], std::atoi(argv[3]), argc, argv);
  std::fprintf(stderr, "usage: card_file_helper make FILE fixed|vlr COUNT | check FILE COUNT [N OLD NEW]\n");
  return 2;
}
