// A helper of the storage tests.
#pragma once

#include "storage/records.h"
