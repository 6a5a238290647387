// fylotool check and fylotool reindex: damage found and the index rebuilt.
#include <cstdio>
#include <filesystem>

#include "files/card_file.h"
#include "fylotool/card_access.h"
#include "fylotool/card_check.h"
#include "fylotool/commands.h"
#include "fylotool/diagnostics.h"

namespace fylo::tool {
namespace {

// Runs check and reindex and turns their results into exit codes. check_one judges the raw header,
// opens the card file only if that passes, and prints the problems in its contents. When asked, it
// hands index damage to repair, which sets the old index aside before rebuild makes a new one.
// reindex calls rebuild directly and keeps no copy.
constexpr std::string_view kBackupSuffix = ".bak";

void print_problems(const CardAccess& card, const std::vector<Problem>& problems) {
  for (const Problem& p : problems) {
    std::string line = card.shown() + ": ";
    // Record 0 stands for the file as a whole and gets no number.
    if (p.record > 0) line += "record " + std::to_string(p.record) + ": ";
    std::printf("%s%s\n", line.c_str(), p.text.c_str());
  }
}

// Builds the open file's index anew with D signature strings per record.
bool rebuild(CardAccess& card, int strings_per_record) {
  const storage::Status built =
      files::rebuild_index(card.files(), card.file_system(), kCardSlot, strings_per_record);
  if (!built.ok()) report(card.shown(), built);
  return built.ok();
}

// Keeps the damaged index as NAME.MAP.bak and builds a new one.
bool repair(CardAccess& card) {
  const std::string index = card.path_of(storage::kIndexExtension);
  std::error_code error;
  if (!index.empty() && std::filesystem::exists(index, error)) {
    std::filesystem::copy_file(index, index + std::string(kBackupSuffix),
                               std::filesystem::copy_options::overwrite_existing, error);
    // Without a kept copy the rebuild is not started, so the old index stays in place. An earlier
    // copy of the same name is overwritten.
    if (error) {
      report(card.shown(), "the old index could not be kept as " + index + std::string(kBackupSuffix) + ": " +
                               error.message());
      return false;
    }
  }
  storage::FileSlot& s = card.slot();
  // Keeps the strings per record of the index in use, or takes 1 when the slot has none.
  return rebuild(card, s.indexed() ? s.strings_per_record : 1);
}

// Returns whether the file is sound (after repair, when asked and possible);
// nullopt when it could not be checked.
std::optional<bool> check_one(const std::string& file, bool with_repair) {
  CardAccess card(file);
  if (!card.exists()) {
    report(file, "No such file or directory");
    return std::nullopt;
  }
  const std::vector<Problem> header = check_header(card);
  if (!header.empty()) {
    print_problems(card, header);
    return false;
  }
  // Repair needs the exclusive lock from the start, as the index is rewritten under the same
  // opening.
  if (!card.open(with_repair ? Access::kWrite : Access::kRead)) return std::nullopt;
  std::vector<Problem> problems = check_contents(card);
  print_problems(card, problems);
  const bool index_damaged = std::any_of(problems.begin(), problems.end(), [](const Problem& p) { return p.in_index; });
  if (with_repair && index_damaged) {
    if (!repair(card)) return false;
    std::printf("%s: the index was rebuilt; the old one is kept as %s%s\n", card.shown().c_str(),
                std::filesystem::path(card.path_of(storage::kIndexExtension)).filename().c_str(), kBackupSuffix.data());
    // Checked again so that the result describes the new index. Problems outside the index are
    // still found, and keep the result false.
    problems = check_contents(card);
    print_problems(card, problems);
  }
  return problems.empty();
}

}  // namespace

int run_check(const CheckOptions& options) {
  bool damaged = false, failed = false;
  for (const std::string& file : options.files) {
    const std::optional<bool> sound = check_one(file, options.repair);
    if (!sound) failed = true;
    else if (!*sound) damaged = true;
  }
  // All files are checked first. One that could not be checked outweighs damage in another.
  return failed ? exit_code::kError : damaged ? exit_code::kDamaged : exit_code::kOk;
}

int run_reindex(const ReindexOptions& options) {
  CardAccess card(options.file);
  if (!card.open(Access::kWrite)) return exit_code::kFailed;
  storage::FileSlot& s = card.slot();
  const int density = options.density.value_or(s.indexed() ? storage::index_density(s.strings_per_record) : 1);
  // Density k means 2^(k-1) strings per record: 1 gives 1, 3 gives 4, 5 gives 16.
  return rebuild(card, 1 << (density - 1)) ? exit_code::kOk : exit_code::kFailed;
}

}  // namespace fylo::tool
