// Storage reaching up twice.
#include "storage/records.h"

#include "console/messages.h"
#include "editor/layout.h"
