// An editor header: above storage.
#pragma once

#include "console/messages.h"
#include "storage/records.h"
