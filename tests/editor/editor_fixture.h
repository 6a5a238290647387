// A record editor over the virtual platform, with a card file slot of its
// own and the record buffer, line buffer and block store of one run.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "console/virtual_platform.h"
#include "editor/layout.h"
#include "editor/record_editor.h"
#include "storage/card_files.h"
#include "editor_test_support.h"

namespace fylo::editor::testing {

// The virtual platform that can also ask the test for keys whenever the
// editor waits for one and none is left, so that a test can look at the
// screen before it chooses the next.
class DrivenPlatform : public console::VirtualPlatform {
 public:
  std::function<void()> refill;
  int read_key(const console::ScreenBuffer& screen) override {
    if (keys_left() == 0 && refill) refill();
    return VirtualPlatform::read_key(screen);
  }
};

struct EditorFixture : ::testing::Test {
  DrivenPlatform platform;
  console::Console con{platform};
  LineBuffer lines;
  BlockStore blocks;
  EditorContext context{con, lines, blocks, 7};
  storage::CardFiles files;
  storage::FileSlot& slot = files.slot(1);
  std::span<std::uint8_t, storage::kRecordBufferSize> buffer = files.record_buffer();

  EditorFixture() {
    slot.status = 'O';
    std::memcpy(slot.file_name.data() + storage::kFileNamePrefix, "CARDS.FYL", 9);
  }

  // Puts the text in the record buffer, zeros after it.
  void load(std::string_view text) {
    std::fill(buffer.begin(), buffer.end(), 0);
    std::copy(text.begin(), text.end(), buffer.begin());
  }
  std::string buffer_bytes(std::size_t n) const { return std::string(buffer.begin(), buffer.begin() + n); }
  std::string buffer_text() const {
    return std::string(buffer.begin(), std::find(buffer.begin(), buffer.end(), 0));
  }

  void give_fields(std::initializer_list<std::string_view> names) {
    int k = 0;
    for (std::string_view name : names) std::memcpy(slot.fields.names[++k].data(), name.data(), name.size());
    slot.number_of_fields = k;
    slot.left_margin = 9;
  }

  // Lays the text out and shows it as the editor does on entry.
  RecordEditor& open(std::string_view text) {
    load(text);
    editor_.emplace(context, slot, buffer);
    layout_record(editor_->form(), buffer, lines, 0);
    editor_->state().column = lines[0].left_margin;
    editor_->draw_lines(0, 0);
    return *editor_;
  }

  std::string row(int r) const { return con.screen().row_text(r); }
  // The row as it shows, without its trailing blanks (a cell holding 0 shows blank).
  std::string text(int r) const {
    std::string s = row(r);
    std::replace(s.begin(), s.end(), '\0', ' ');
    s.erase(s.find_last_not_of(' ') + 1);
    return s;
  }

 private:
  std::optional<RecordEditor> editor_;
};

// Forty short paragraphs, "line 0" to "line 39".
inline std::string numbered_lines(int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += "line " + std::to_string(i) + "\r";
  return text;
}

}  // namespace fylo::editor::testing
