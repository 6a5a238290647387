// What the editor keeps for the whole run: the line buffer, the block
// store, the current record number and the bold and underline states. The
// application owns one; every Edit command, and the search's Edit and Goto,
// work through its context.
#pragma once

#include "console/console.h"
#include "editor/block_store.h"
#include "editor/line_buffer.h"
#include "editor/record_editor.h"

namespace fylo::editor {

struct EditorRun {
  explicit EditorRun(console::Console& con) : context{con, lines, blocks} {}
  EditorRun(const EditorRun&) = delete;
  EditorRun& operator=(const EditorRun&) = delete;

  LineBuffer lines;
  BlockStore blocks;
  EditorContext context;
};

}  // namespace fylo::editor
