// Opening a card file from the command line.
#include "fylotool/card_access.h"

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "files/card_file.h"
#include "files/files_messages.h"
#include "fylotool/diagnostics.h"

namespace fylo::tool {
namespace {

// The file's folder, absolute, and its own name as Fylo takes a typed name:
// upper-cased (a new file is made so; an existing one is found in any
// case), FYL added when it has no extension. A directory keeps its name, to
// be refused as one.
std::pair<std::string, std::string> split_argument(std::string_view argument) {
  const std::filesystem::path path = std::filesystem::absolute(std::filesystem::path(argument));
  std::string file = path.filename().string();
  std::error_code error;
  if (std::filesystem::is_directory(path, error)) return {path.parent_path().string(), file};
  for (char& c : file)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  if (!file.empty() && file.find('.') == std::string::npos) file += ".FYL";
  return {path.parent_path().string(), file};
}

}  // namespace

CardAccess::CardAccess(std::string_view argument)
    : shown_(argument), fs_(split_argument(argument).first), files_(std::make_unique<storage::CardFiles>()) {
  const std::string file = split_argument(argument).second;
  name_ = {file, storage::extension_kind(file)};
  files_->use_signature_caches({storage::user_cache_directory(), {}});
}

std::string CardAccess::path_of(int entry) const {
  // A DEF file is a card file of its own, with neither index nor DEF file.
  if (entry != storage::kSourceExtension && name_.kind == storage::ExtensionKind::kDefinition) return {};
  const std::string typed = entry == storage::kSourceExtension ? name_.name
                                                               : storage::set_extension(name_.name, entry, name_.kind);
  return fs_.resolve(typed);
}

bool CardAccess::exists() const {
  std::error_code error;
  const std::string path = path_of(storage::kSourceExtension);
  return !path.empty() && std::filesystem::exists(path, error);
}

bool CardAccess::open(Access access) {
  const std::string path = path_of(storage::kSourceExtension);
  std::error_code error;
  if (path.empty() || !std::filesystem::exists(path, error)) {
    report(shown_, std::strerror(ENOENT));
    return false;
  }
  if (std::filesystem::is_directory(path, error)) {
    report(shown_, "is a directory, not a card file");
    return false;
  }
  storage::Status opened = files::open_card_file(*files_, fs_, kCardSlot, name_, {}, storage::file_type::kAscii,
                                                 access == Access::kWrite ? files::Lock::kExclusive
                                                                          : files::Lock::kShared);
  if (!opened.ok()) {
    // The system's reason for a lock refused ("Resource temporarily
    // unavailable") says less than its own text.
    if (opened.message() == files::message::kFileInUse)
      report(shown_, access == Access::kWrite ? "in use: Fylo or another program has it open"
                                              : "in use: Fylo or another program is writing it");
    else
      report(shown_, opened);
    return false;
  }
  if (access == Access::kWrite && slot().source.read_only()) {
    report(shown_, "can only be read: the file's permissions allow no writing");
    files_->reset_slot(kCardSlot);
    return false;
  }
  if (slot().is_foreign()) {
    report(shown_, "not a card file (it does not begin with a Fylo source header)");
    files_->reset_slot(kCardSlot);
    return false;
  }
  return true;
}

}  // namespace fylo::tool
