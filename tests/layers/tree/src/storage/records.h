// A storage header.
#pragma once

#include "console/screen_buffer.h"
