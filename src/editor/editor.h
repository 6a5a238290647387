// The record editor: what it offers the rest of the program.
#pragma once

#include "editor/block_store.h"
#include "editor/check_editable.h"
#include "editor/edit_record.h"
#include "editor/found_record.h"
#include "editor/gather.h"
#include "editor/help_screens.h"
#include "editor/layout.h"
#include "editor/line_buffer.h"
#include "editor/line_drawing.h"
#include "editor/number_field.h"
#include "editor/record_editor.h"
#include "editor/record_form.h"
