// The editor's layout and gathering over arbitrary record texts and forms:
// laying a record out and gathering it again is stable (a second round trip
// changes nothing), never longer than the editor keeps, and in a file
// without fields gives back every character of the text proper as far as
// that length allows (of a text of characters and record codes).
//
// Input: byte 0 the number of fields (most often none), bytes 1 and 2 the
// form's margins, then the record's text.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "editor/editor_test_support.h"
#include "editor/gather.h"
#include "editor/layout.h"
#include "fuzz/fuzz_support.h"

namespace {

using fylo::fuzzing::check;
using namespace fylo::editor;
using namespace fylo::editor::testing;

// Bytes that the editor keeps as they are: characters and the record codes.
// Other control bytes are no text a user types, and the editor may drop them.
bool kept_bytes_only(const std::string& text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (i < 3 && text[0] == '\x05') continue;  // the margin prefix
    if (c >= 32 || c == '\r' || c == '\n' || c == '\x12') continue;
    return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 3 || size > 6000) return 0;
  RecordForm form;
  const int fields = data[0] % 4 == 0 ? data[0] / 4 % 27 : 0;
  if (fields > 0) {
    form = fields_form({}, 10 + data[2] % 69);
    form.number_of_fields = fields;
    for (int k = 1; k <= fields; ++k)
      form.names[static_cast<std::size_t>(k)][0] = static_cast<std::uint8_t>('A' + k - 1);
  } else {
    form = plain_form(data[1] % 71, 10 + data[2] % 69);
  }
  std::string text(reinterpret_cast<const char*>(data) + 3, size - 3);
  text = text.substr(0, text.find('\0'));  // a record ends at its zero byte

  const std::string once = round_trip(form, text);
  check(once.size() <= kMaxEditedLength, "gathered longer than the editor keeps");
  check(round_trip(form, once) == once, "a second round trip changed the text");
  if (fields == 0 && (text.size() >= 3 || text.empty() || text[0] != '\x05') && kept_bytes_only(text)) {
    const std::string proper = content(text);
    const std::size_t room = kMaxEditedLength - (once.starts_with('\x05') ? 3 : 0);
    check(content(once) == proper.substr(0, room), "the round trip lost characters");
  }
  return 0;
}
