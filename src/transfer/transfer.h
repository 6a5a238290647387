// Record transfer: what it offers the rest of the program.
#pragma once

#include "transfer/between_files.h"
#include "transfer/field_list.h"
#include "transfer/field_selection.h"
#include "transfer/record_range.h"
#include "transfer/records_command.h"
#include "transfer/sort_area.h"
#include "transfer/sort_keys.h"
#include "transfer/sort_question.h"
#include "transfer/within_file.h"
