// The texts of the file list's cells.
#include "dirs/list_cells.h"

#include <array>
#include <cstdio>
#include <ctime>

#include "console/cp437.h"

namespace fylo::dirs {
namespace {

// The size takes eight columns of the extended cell; one of them stays
// blank so that a long figure never runs into the name before it.
constexpr std::size_t kSizeWidth = 8;

}  // namespace

std::string fit_name(std::string_view text, std::size_t room) {
  if (text.size() <= room) return std::string(text);
  if (room == 0) return {};
  std::string cut(text.substr(0, room - 1));
  cut += kCutMark;
  return cut;
}

std::string fit_figure(std::int64_t value, std::size_t width) {
  std::string figure = std::to_string(value);
  constexpr std::string_view kUnits = "KMGTPE";
  for (std::size_t u = 0; figure.size() > width && u < kUnits.size(); ++u) {
    value /= 1024;
    figure = std::to_string(value) + kUnits[u];
  }
  return figure;
}

std::string cell_text(const console::DirectoryEntry& entry, const ListKind& kind) {
  const bool directory = entry.status.kind == console::FileKind::kDirectory;
  const std::string shown = console::utf8_to_cp437(entry.name);
  const std::size_t room = static_cast<std::size_t>(kind.name_room) - (directory ? 1 : 0);
  std::string text = fit_name(shown, room);
  if (directory) text += kDirectoryMark;
  if (!kind.extended) return text;

  text.resize(static_cast<std::size_t>(kind.name_room), ' ');
  const std::time_t modified = static_cast<std::time_t>(entry.status.modified);
  std::tm local{};
  ::localtime_r(&modified, &local);
  std::array<char, 64> details{};
  std::snprintf(details.data(), details.size(), "%8s  %02d-%02d-%4d %02d:%02d",
                fit_figure(entry.status.size, kSizeWidth - 1).c_str(), local.tm_mon + 1,
                local.tm_mday, local.tm_year + 1900, local.tm_hour, local.tm_min);
  return text + details.data();
}

}  // namespace fylo::dirs
