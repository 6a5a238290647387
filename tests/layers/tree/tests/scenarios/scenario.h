// A scenario helper: the whole program.
#pragma once
