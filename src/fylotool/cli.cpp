// The subcommands of fylotool, read with CLI11: each fills its options and
// runs when it was chosen.
#include "fylotool/cli.h"

#include <CLI/CLI.hpp>
#include <functional>
#include <vector>

#include "fylotool/commands.h"
#include "fylotool/diagnostics.h"

namespace fylo::tool {
namespace {

// Builds the command line with CLI11 and starts the chosen subcommand. run_cli owns one Options
// and one empty function, run. Each add function registers a subcommand whose options write
// straight into its part of Options and whose callback only stores a call in run. The command
// itself therefore starts after the whole line has been parsed and accepted. The callbacks hold
// references to both objects, so these must live until run has returned.
const std::vector<std::string> kExportFormats = {"csv", "tsv", "json", "rec", "text"};
// Without json, so import --from json is refused during parsing although export can write it.
const std::vector<std::string> kImportFormats = {"csv", "tsv", "rec", "text"};

// A format option: one of the names given, kept as its Format.
template <typename Target>
CLI::Option* add_format(CLI::App& command, const std::string& name, Target& target,
                        const std::vector<std::string>& names, const std::string& help) {
  // The membership check runs before the function that stores the value, so format_named is only
  // given a name from the list. Each name added to a list must therefore be one that format_named
  // knows. Target may be a Format or an optional one.
  return command
      .add_option_function<std::string>(
          name, [&target](const std::string& text) { target = *format_named(text); }, help)
      ->check(CLI::IsMember(names))
      ->type_name("FORMAT");
}

// A --records value checked as it is read.
CLI::Option* add_range(CLI::App& command, RecordRange& range) {
  return command
      .add_option_function<std::string>(
          "--records",
          [&range](const std::string& text) {
            const auto parsed = parse_record_range(text);
            // Thrown while parsing, so run_cli reports it as a usage error and no command starts.
            if (!parsed) throw CLI::ValidationError("--records", "give FROM-TO, FROM-, -TO or N, from 1");
            range = *parsed;
          },
          "Only the records FROM-TO (FROM- to the end, -TO from the first)")
      ->type_name("FROM-TO");
}

// One object for all subcommands. A command line fills only the part of the subcommand it names;
// the rest keeps its defaults.
struct Options {
  InfoOptions info;
  ExportOptions export_;
  ImportOptions import;
  SearchOptions search;
  // The search arguments are kept raw, because whether the last one is a file or the key depends
  // on options that may come after it.
  std::vector<std::string> search_arguments;
  std::string search_key;
  std::vector<std::string> field_keys;
  CheckOptions check;
  ReindexOptions reindex;
  PrintOptions print;
};

void add_info(CLI::App& app, Options& o, std::function<int()>& run) {
  CLI::App* c = app.add_subcommand("info", "Type, record size, fields, records, index and sizes of card files");
  c->add_option("FILE", o.info.files, "Card files")->required();
  c->add_flag("--json", o.info.json, "One JSON object a file, for scripts");
  // Stores the call without making it; the other subcommands do the same.
  c->callback([&] { run = [&] { return run_info(o.info); }; });
}

void add_export(CLI::App& app, Options& o, std::function<int()>& run) {
  CLI::App* c = app.add_subcommand("export", "Every non-empty record in UTF-8 to standard output");
  c->add_option("FILE", o.export_.file, "The card file")->required();
  add_format(*c, "--format", o.export_.format, kExportFormats,
             "csv (RFC 4180, the default), tsv, json, rec (recutils) or text");
  // Kept as text here; the names and numbers in it are not checked during parsing.
  c->add_option("--fields", o.export_.fields, "Only these fields, by name or number, in this order")->type_name("LIST");
  add_range(*c, o.export_.records);
  c->add_flag("--keep-codes", o.export_.keep_codes, "Keep the bold and underline codes (as o and u with accents)");
  c->add_option("-o,--output", o.export_.output, "Write to this file instead of standard output")->type_name("OUTPUT");
  c->callback([&] { run = [&] { return run_export(o.export_); }; });
}

void add_import(CLI::App& app, Options& o, std::function<int()>& run) {
  CLI::App* c = app.add_subcommand(
      "import", "Append records from csv, tsv, rec or text; build the card file first when it does not exist");
  c->add_option("FILE", o.import.file, "The card file")->required();
  c->add_option("INPUT", o.import.input, "The records to load; - (the default) for standard input");
  add_format(*c, "--from", o.import.format, kImportFormats, "csv (the default), tsv, rec or text");
  c->add_flag("--vlr", o.import.vlr, "A new file: variable length records");
  // Size and density stay empty when not given, which lets run_import tell a default from a value
  // the user chose.
  c->add_option("--size", o.import.size,
                "A new file: records of N bytes (32-4800, 512 by default), or with --vlr at least N (32 by default)")
      ->check(CLI::Range(32, 4800))
      ->type_name("N");
  c->add_option("--density", o.import.density, "A new file: index density 1-5 (1 by default)")
      ->check(CLI::Range(1, 5))
      ->type_name("N");
  c->add_flag("--replace", o.import.replace, "Write ? for a character that code page 437 does not have");
  c->add_flag("--keep-codes", o.import.keep_codes, "Read o and u with accents as the bold and underline codes");
  c->callback([&] { run = [&] { return run_import(o.import); }; });
}

void add_search(CLI::App& app, Options& o, std::function<int()>& run) {
  CLI::App* c = app.add_subcommand(
      "search",
      "Find records with Fylo's keys (& and, | or, ? * + wildcards); prints FILE:RECORD: first line.\n"
      "The last argument is the key unless --key or --field gives the keys.");
  c->add_option("ARGUMENTS", o.search_arguments, "FILE... [KEY]")->required();
  c->add_option("-e,--key", o.search_key, "The key of the Global line");
  // Each --field takes one value only. Otherwise the list option would also swallow the file names
  // after it, as in --field NAME=KEY a.fyl.
  c->add_option("--field", o.field_keys, "The key of one field's line; may be given for several fields")
      ->type_name("NAME=KEY")
      ->allow_extra_args(false);
  c->add_flag("-c,--count", o.search.count, "Print the count of records found in each file");
  c->add_flag("-l,--files-with-matches", o.search.names_only, "Print only the names of files with a record found");
  c->add_flag("--full", o.search.full, "Print whole records, a paragraph each");
  // The target is optional: without --format it stays empty, which differs from asking for csv.
  add_format(*c, "--format", o.search.format, kExportFormats, "Print the records found as export does");
  c->add_flag("--keep-codes", o.search.keep_codes, "With --full or --format, keep the bold and underline codes");
  c->callback([&] {
    run = [&]() -> int {
      SearchOptions& s = o.search;
      // The raw arguments are sorted into files and keys here, once parsing has shown which
      // options were given.
      s.files = o.search_arguments;
      s.key = o.search_key;
      // With no key option, "a.fyl b.fyl smith" means two files and the key smith; with -e smith,
      // each argument is a file. An empty -e counts as not given.
      if (s.key.empty() && o.field_keys.empty()) {
        // One argument alone cannot be both file and key.
        if (s.files.size() < 2) {
          report("", "search: give FILE... KEY, or the keys with --key or --field");
          return exit_code::kError;
        }
        // Copied before pop_back destroys it.
        s.key = s.files.back();
        s.files.pop_back();
      }
      for (const std::string& item : o.field_keys) {
        // Split at the first equals sign, so the key may contain more: "name=a=b" gives name and
        // a=b. "=a" is refused for want of a name, while "name=" passes with an empty key.
        const std::size_t equals = item.find('=');
        if (equals == std::string::npos || equals == 0) {
          report("", "search: --field takes NAME=KEY, not \"" + item + "\"");
          return exit_code::kError;
        }
        s.field_keys.emplace_back(item.substr(0, equals), item.substr(equals + 1));
      }
      return run_search(s);
    };
  });
}

void add_check(CLI::App& app, Options& o, std::function<int()>& run) {
  CLI::App* c = app.add_subcommand(
      "check", "Check the header, every record's place, the DEF file and the index; exit 1 on any damage");
  c->add_option("FILE", o.check.files, "Card files")->required();
  c->add_flag("--repair", o.check.repair, "Rebuild a damaged index, keeping the old one as NAME.MAP.bak");
  c->callback([&] { run = [&] { return run_check(o.check); }; });
}

void add_reindex(CLI::App& app, Options& o, std::function<int()>& run) {
  CLI::App* c = app.add_subcommand("reindex", "Build the index file anew");
  c->add_option("FILE", o.reindex.file, "The card file")->required();
  // Left empty when not given, so that run_reindex can fall back on the density of the present
  // index.
  c->add_option("--density", o.reindex.density, "Index density 1-5 (the file's own by default)")
      ->check(CLI::Range(1, 5))
      ->type_name("N");
  c->callback([&] { run = [&] { return run_reindex(o.reindex); }; });
}

void add_print(CLI::App& app, Options& o, std::function<int()>& run) {
  CLI::App* c = app.add_subcommand(
      "print", "The print engine's bytes for the records to standard output, so that | lp prints them");
  c->add_option("FILE", o.print.file, "The card file")->required();
  // Unlike the other --format options this is free text, a file and a record number, and is not
  // checked against a list.
  c->add_option("--format", o.print.format,
                "The printer format: record RECORD of the card file FORMATFILE (the standard listing by default)")
      ->type_name("FORMATFILE:RECORD");
  add_range(*c, o.print.records);
  c->add_option("--sort", o.print.sort, "Print sorted on one field, or two")->type_name("FIELD[,FIELD]");
  c->callback([&] { run = [&] { return run_print(o.print); }; });
}

}  // namespace

int run_cli(int argc, char** argv, std::string_view version) {
  CLI::App app{"The batch companion of Fylo: card files in and out, searched and checked from scripts.\n"
               "Errors go to standard error as \"fylotool: FILE: what went wrong\".",
               "fylotool"};
  app.set_version_flag("--version", "fylotool " + std::string(version));
  // Exactly one subcommand is required; a line without one ends as a usage error.
  app.require_subcommand(1);
  app.fallthrough(false);
  // Declared ahead of the add calls and alive until the end of the function, since the option
  // targets and the stored call refer to them.
  Options options;
  std::function<int()> run;
  add_info(app, options, run);
  add_export(app, options, run);
  add_import(app, options, run);
  add_search(app, options, run);
  add_check(app, options, run);
  add_reindex(app, options, run);
  add_print(app, options, run);
  try {
    app.parse(argc, argv);
  } catch (const CLI::Success& e) {  // --help, --version
    // This handler must stand before the next one: Success is itself a ParseError, and --help
    // would otherwise be reported as an error. exit prints the text asked for and gives the exit
    // code.
    return app.exit(e);
  } catch (const CLI::ParseError& e) {
    report("", e.what());
    return exit_code::kUsage;
  }
  // Called outside the try block, so an exception from the command is not taken for a parsing
  // error.
  return run ? run() : exit_code::kUsage;
}

}  // namespace fylo::tool
