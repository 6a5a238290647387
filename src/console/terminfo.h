// Questions to the terminal description (terminfo) of the terminal on
// standard output, kept apart because <term.h> defines a macro for every
// capability name.
#pragma once

#include <string>

namespace fylo::console::terminfo {

// True when TERM names a terminal that is known and addresses its cursor; a
// dumb one (TERM=dumb, a printing terminal) only prints line after line.
// Asked before curses starts, so nothing is sent to a terminal refused.
bool addresses_cursor();

// For the terminal curses drives now: where it has no alternate screen
// (TERM=linux, vt100) the program's last screen stays behind it, and endwin
// leaves the cursor on its bottom row; these bytes put it home instead.
// Empty where an alternate screen gives the shell its own screen back.
std::string home_without_alternate_screen();

}  // namespace fylo::console::terminfo
