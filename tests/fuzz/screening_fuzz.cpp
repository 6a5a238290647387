// Search keys against records: the screening of a block by the probe list
// is a filter in front of the matcher, so every record of the block that
// the matcher accepts must pass it, whatever the keys and the texts. The
// probe list must also stay within its bound and end with its end mark.
//
// Input: byte 0 gives the density and the number of fields; then the key
// lines (Global first) one to a line, cut from the records by kPartMark.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "search/block_screen.h"
#include "search/record_matcher.h"
#include "search/search_test_support.h"

namespace {

using fylo::fuzzing::check;
using namespace fylo::search;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const int d = 1 << (data[0] % 5);
  const int fields = (data[0] / 5) % 16;
  const auto [key_text, record_text] = fylo::fuzzing::split_parts<2>(data + 1, size - 1);

  SearchKeys keys;
  std::string_view rest = key_text;
  for (int line = 0; line <= fields && !rest.empty(); ++line) {
    const std::size_t end = rest.find('\n');
    testing::type_line(keys, line, rest.substr(0, end));
    rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
  }
  keys.parse_search_keys(fields);
  const ProbeList probes = build_probe_list(keys, fields);
  check(probes.entries().size() <= kProbeListSize, "the probe list overflowed");
  check(probes.entries().back() == probe::kEnd, "the probe list has no end mark");

  // The records of one block, split at zero bytes; each ends with one.
  const BlockScreen screen(d);
  std::vector<std::string> records;
  rest = record_text;
  while (static_cast<int>(records.size()) < screen.records_per_block() && !rest.empty()) {
    const std::size_t end = rest.find('\0');
    records.push_back(std::string(rest.substr(0, std::min<std::size_t>(end, 4799))) + '\0');
    rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
  }
  const testing::Area area = testing::block_of(d, records);
  const std::uint16_t passed = screen.screen_block(probes, area);
  for (std::size_t p = 0; p < records.size(); ++p)
    if (match_record(keys, testing::bytes(records[p]), fields))
      check(screen.passes(passed, static_cast<int>(p)), "screening dropped a record the matcher accepts");
  return 0;
}
