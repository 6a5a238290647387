// The formats fylotool writes and reads records in. Every format is a table:
// field names, then one row of UTF-8 values per record.
//
//   csv   RFC 4180: a header row of field names, rows ended by CR LF, a
//         value quoted when it holds a comma, a quote or a line end
//   tsv   a header row; tab, newline, CR and backslash escaped by a backslash
//   json  one array of objects {"record": N, "fields": {NAME: VALUE, ...}}
//   rec   GNU recutils: "Name: value", "+ " continuing a value's lines, a
//         blank line after each record; empty fields left out
//   text  one record a paragraph: its fields one after the other, a blank
//         line after each record
#pragma once

#include <optional>
#include <string_view>

namespace fylo::tool {

enum class Format { kCsv, kTsv, kJson, kRec, kText };

std::optional<Format> format_named(std::string_view name);

// The column name of a file without fields.
inline constexpr std::string_view kTextColumn = "Text";

}  // namespace fylo::tool
