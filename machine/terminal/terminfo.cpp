// setupterm loads the entry into a new terminal record and makes it current; the record is
// freed and the earlier one made current again when the entry goes. Padding is written in
// terminfo as "$<delay>", which is dropped.
#include "machine/terminal/terminfo.h"

#include <curses.h>
#include <term.h>

namespace machine {
namespace {

bool HasValue(const char* value) {
  return value != nullptr && value != reinterpret_cast<char*>(-1);
}

std::string WithoutPadding(const char* value) {
  std::string bytes;
  for (const char* at = value; *at != '\0'; ++at) {
    if (at[0] == '$' && at[1] == '<') {
      while (*at != '\0' && *at != '>') ++at;
      if (*at == '\0') break;
      continue;
    }
    bytes += *at;
  }
  return bytes;
}

// A capability that takes numbers, with the numbers applied.
template <class... Numbers>
std::string Applied(const char* name, Numbers... numbers) {
  char* value = tigetstr(name);
  if (!HasValue(value)) return {};
  const char* applied = tiparm(value, numbers...);
  return applied ? WithoutPadding(applied) : std::string();
}

}  // namespace

TerminfoEntry::TerminfoEntry(int fd) : previous_(cur_term) {
  if (setupterm(nullptr, fd, &status_) == OK) own_ = cur_term;
}

TerminfoEntry::~TerminfoEntry() {
  if (own_ == nullptr) return;
  set_curterm(previous_);
  del_curterm(own_);
}

std::string TerminfoString(const char* name) {
  char* value = tigetstr(name);
  return HasValue(value) ? WithoutPadding(value) : std::string();
}

std::string TerminfoString(const char* name, int parameter) { return Applied(name, parameter); }

std::string TerminfoString(const char* name, int first, int second) {
  return Applied(name, first, second);
}

int TerminfoNumber(const char* name) {
  int value = tigetnum(name);
  return value >= 0 ? value : -1;
}

bool TerminfoFlag(const char* name) { return tigetflag(name) > 0; }

}  // namespace machine
