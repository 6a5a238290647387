// Terminfo capabilities through <term.h>, which only this file includes.
#include "console/terminfo.h"

#define NCURSES_NOMACROS
#include <curses.h>
#include <term.h>
#include <unistd.h>

namespace fylo::console::terminfo {
namespace {

// tigetstr gives a null pointer for a capability the terminal lacks and -1
// for a name that is no string capability.
bool present(const char* capability) {
  return capability != nullptr && capability != reinterpret_cast<const char*>(-1) && *capability != '\0';
}

}  // namespace

bool addresses_cursor() {
  int error = 0;
  if (setupterm(nullptr, STDOUT_FILENO, &error) != OK) return false;
  const bool addressable = present(tigetstr("cup"));
  del_curterm(cur_term);
  return addressable;
}

std::string home_without_alternate_screen() {
  if (present(tigetstr("rmcup"))) return {};
  const char* home = tigetstr("home");
  if (!present(home)) home = tiparm(tigetstr("cup"), 0, 0);
  return present(home) ? std::string(home) : std::string();
}

}  // namespace fylo::console::terminfo
