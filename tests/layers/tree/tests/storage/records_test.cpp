// A storage test that runs the whole program.
#include "records_helper.h"
#include "scenarios/scenario.h"
