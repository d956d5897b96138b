// The built-in key table, and the terminfo look-up that extends it. Terminfo is read from a
// private entry that is freed at once, so nothing is drawn and the terminal's modes are not
// touched.
#include "machine/terminal/key_sequences.h"

#include <unistd.h>

#include <array>
#include <string_view>

#include "machine/terminal/terminfo.h"

namespace machine {
namespace {

struct NamedKey {
  const char* capability;
  KeyCode key;
};

// Two keys a row.
// clang-format off
constexpr std::array kTerminfoKeys = {
    NamedKey{"kcuu1", key::kUp},        NamedKey{"kcud1", key::kDown},
    NamedKey{"kcub1", key::kLeft},      NamedKey{"kcuf1", key::kRight},
    NamedKey{"khome", key::kHome},      NamedKey{"kend", key::kEnd},
    NamedKey{"kich1", key::kInsert},    NamedKey{"kdch1", key::kDelete},
    NamedKey{"kpp", key::kPageUp},      NamedKey{"knp", key::kPageDown},
    NamedKey{"kcbt", key::kShiftTab},   NamedKey{"kLFT5", key::kCtrlLeft},
    NamedKey{"kRIT5", key::kCtrlRight}, NamedKey{"kEND5", key::kCtrlEnd},
    NamedKey{"kf1", key::Function(1)},  NamedKey{"kf2", key::Function(2)},
    NamedKey{"kf3", key::Function(3)},  NamedKey{"kf4", key::Function(4)},
    NamedKey{"kf5", key::Function(5)},  NamedKey{"kf6", key::Function(6)},
    NamedKey{"kf7", key::Function(7)},  NamedKey{"kf8", key::Function(8)},
    NamedKey{"kf9", key::Function(9)},  NamedKey{"kf10", key::Function(10)},
    NamedKey{"kent", key::kEnter},
};
// clang-format on

// The keypad in application mode (DECKPAM, part of terminfo's smkx): the VT100's strings
// for its digits and signs, SS3 followed by one letter each. st and rxvt-unicode send the
// digits' strings for the keypad's arrows too when NumLock is off, so those are digits here.
constexpr std::string_view kKeypadLetters = "pqrstuvwxynjkmoX";
constexpr std::string_view kKeypadCharacters = "0123456789.*+-/=";

void AddKeypadKeys(KeySequenceTable& table) {
  for (std::size_t index = 0; index < kKeypadLetters.size(); ++index) {
    table.push_back(
        {std::string("\x1bO") + kKeypadLetters[index], CharKey(kKeypadCharacters[index])});
  }
  table.push_back({"\x1bOM", key::kEnter});
}

void AddTerminfoKeys(KeySequenceTable& table) {
  TerminfoEntry entry(STDIN_FILENO);
  if (!entry.loaded()) return;
  for (const NamedKey& named : kTerminfoKeys) {
    std::string bytes = TerminfoString(named.capability);
    if (bytes.size() > 1 && bytes[0] == '\x1b') table.push_back({bytes, named.key});
  }
}

}  // namespace

KeySequenceTable XtermKeySequences() {
  // Two key strings a row.
  // clang-format off
  KeySequenceTable table = {
      {"\x1b[A", key::kUp},          {"\x1bOA", key::kUp},
      {"\x1b[B", key::kDown},        {"\x1bOB", key::kDown},
      {"\x1b[D", key::kLeft},        {"\x1bOD", key::kLeft},
      {"\x1b[C", key::kRight},       {"\x1bOC", key::kRight},
      {"\x1b[H", key::kHome},        {"\x1bOH", key::kHome},
      {"\x1b[1~", key::kHome},       {"\x1b[7~", key::kHome},
      {"\x1b[F", key::kEnd},         {"\x1bOF", key::kEnd},
      {"\x1b[4~", key::kEnd},        {"\x1b[8~", key::kEnd},
      {"\x1b[2~", key::kInsert},     {"\x1b[3~", key::kDelete},
      {"\x1b[5~", key::kPageUp},     {"\x1b[6~", key::kPageDown},
      {"\x1b[Z", key::kShiftTab},    {"\x1b[1;5D", key::kCtrlLeft},
      {"\x1b[1;5C", key::kCtrlRight}, {"\x1b[1;5F", key::kCtrlEnd},
      {"\x1b[4;5~", key::kCtrlEnd},  {"\x1b[8^", key::kCtrlEnd},
      {"\x1bOd", key::kCtrlLeft},    {"\x1bOc", key::kCtrlRight},
      {"\x1bOP", key::Function(1)},  {"\x1b[11~", key::Function(1)},
      {"\x1bOQ", key::Function(2)},  {"\x1b[12~", key::Function(2)},
      {"\x1bOR", key::Function(3)},  {"\x1b[13~", key::Function(3)},
      {"\x1bOS", key::Function(4)},  {"\x1b[14~", key::Function(4)},
      {"\x1b[15~", key::Function(5)}, {"\x1b[17~", key::Function(6)},
      {"\x1b[18~", key::Function(7)}, {"\x1b[19~", key::Function(8)},
      {"\x1b[20~", key::Function(9)}, {"\x1b[21~", key::Function(10)},
      {"\x1b[[A", key::Function(1)}, {"\x1b[[B", key::Function(2)},
      {"\x1b[[C", key::Function(3)}, {"\x1b[[D", key::Function(4)},
      {"\x1b[[E", key::Function(5)},
      // st outside keypad mode: Del, Ins and Ctrl+End.
      {"\x1b[P", key::kDelete},     {"\x1b[4h", key::kInsert},
      {"\x1b[J", key::kCtrlEnd},
  };
  // clang-format on
  AddKeypadKeys(table);
  return table;
}

KeySequenceTable TerminalKeySequences() {
  KeySequenceTable table = XtermKeySequences();
  AddTerminfoKeys(table);
  return table;
}

}  // namespace machine
