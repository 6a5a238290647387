// The subcommands of fylotool: each takes its options and returns the exit
// code, having printed its output and any error (diagnostics.h).
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "fylotool/record_walk.h"
#include "fylotool/table_format.h"

namespace fylo::tool {

struct InfoOptions {
  std::vector<std::string> files;
  bool json = false;
};
int run_info(const InfoOptions& options);

struct ExportOptions {
  std::string file;
  Format format = Format::kCsv;
  std::string fields;  // empty: all
  RecordRange records;
  bool keep_codes = false;
  std::string output = "-";
};
int run_export(const ExportOptions& options);

struct ImportOptions {
  std::string file;
  std::string input = "-";
  Format format = Format::kCsv;
  // For a file that does not exist yet.
  bool vlr = false;
  std::optional<int> size;
  std::optional<int> density;  // 1 when not given
  bool replace = false;
  bool keep_codes = false;
};
int run_import(const ImportOptions& options);

struct SearchOptions {
  std::vector<std::string> files;
  std::string key;                                        // the Global line
  std::vector<std::pair<std::string, std::string>> field_keys;  // NAME, KEY
  bool count = false;
  bool names_only = false;
  bool full = false;
  std::optional<Format> format;
  bool keep_codes = false;
};
int run_search(const SearchOptions& options);

struct CheckOptions {
  std::vector<std::string> files;
  bool repair = false;
};
int run_check(const CheckOptions& options);

struct ReindexOptions {
  std::string file;
  std::optional<int> density;  // none: the density it has, else 1
};
int run_reindex(const ReindexOptions& options);

struct PrintOptions {
  std::string file;
  std::string format;  // FORMATFILE:RECORD; empty: the standard listing
  RecordRange records;
  std::string sort;    // FIELD[,FIELD]; empty: in file order
};
int run_print(const PrintOptions& options);

}  // namespace fylo::tool
