// The terminfo entry that TERM names: loaded privately (nothing is drawn and the terminal's
// modes are not touched) and its string capabilities read as plain bytes.
#pragma once

#include <string>

struct term;

namespace machine {

// Makes the entry of TERM current for as long as it lives; then the entry that was current
// before is current again.
class TerminfoEntry {
 public:
  // `fd` is the terminal the entry is for.
  explicit TerminfoEntry(int fd);
  ~TerminfoEntry();
  TerminfoEntry(const TerminfoEntry&) = delete;
  TerminfoEntry& operator=(const TerminfoEntry&) = delete;

  // Whether TERM named an entry that was loaded.
  bool loaded() const { return own_ != nullptr; }
  // Whether the entry describes a hard-copy terminal (one that prints on paper).
  bool hardCopy() const { return status_ == 1 && own_ == nullptr; }

 private:
  struct term* previous_;
  struct term* own_ = nullptr;
  int status_ = 0;
};

// A string capability of the current entry with its padding removed (modern terminals need
// none, and the bytes may be written without terminfo's help); empty when the entry lacks it.
std::string TerminfoString(const char* name);
// The same for a capability that takes one number, such as "Ss" (the cursor shape).
std::string TerminfoString(const char* name, int parameter);
// The same for a capability that takes two numbers, such as "cup" (row, column).
std::string TerminfoString(const char* name, int first, int second);
// A numeric capability of the current entry; -1 when the entry lacks it.
int TerminfoNumber(const char* name);
// Whether the current entry has the boolean capability.
bool TerminfoFlag(const char* name);

}  // namespace machine
