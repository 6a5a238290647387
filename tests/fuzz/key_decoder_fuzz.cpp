// The key decoder over arbitrary terminal input: every call takes at least
// one byte once no more input is coming, never more than it was given, and
// gives at most one PC key (a code, or 0 and a scan code).
#include <cstdint>
#include <cstdlib>
#include <span>

#include "console/key_decoder.h"
#include "fuzz/fuzz_support.h"

namespace {

using fylo::fuzzing::check;
// Decodes the whole input, as the terminal platform does when the Esc delay
// passes (settled) or as bytes keep arriving (not settled).
void decode_all(std::span<const std::uint8_t> input, bool settled) {
  while (!input.empty()) {
    const fylo::console::Decoded d = fylo::console::decode_key(input, settled);
    check(d.consumed <= input.size());
    check(d.codes.size() <= 2);
    if (d.codes.size() == 2) check(d.codes[0] == 0);
    for (const int code : d.codes) check(code >= 0 && code <= 255);
    if (d.status == fylo::console::Decoded::kNeedMore) {
      check(!settled);
      check(d.consumed == 0);
      return;
    }
    check(d.consumed >= 1);
    input = input.subspan(d.consumed);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> input(data, size);
  decode_all(input, true);
  decode_all(input, false);
  return 0;
}
