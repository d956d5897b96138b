/*
 * Shows why a source is refused, on the main window's last interior row. The name is first turned
 * into its code page 437 field text. A packed source whose shown name is a bare 8.3 name takes a
 * fixed placement: columns 15 up to 40 are blanked and the name and reason are printed from column
 * 24. Every other refusal blanks the exit hint and hands the message to FitOnRow, which may
 * shorten the name and move the message left so that it stops before MessageWidth.
 */
#include "screen/refusal_message.h"

#include <algorithm>

#include "frame/dos_name.h"
#include "screen/name_text.h"
#include "screen/row_fit.h"

namespace screen {
namespace {

constexpr std::size_t kShortBase = 8;
constexpr std::size_t kShortExtension = 3;

// A DOS name of up to eight characters and an extension of up to three, without a directory.
bool IsShortName(const std::string& name) {
  // A name with any directory separator is never short, so "DIR/A.VOC" takes the fitted path.
  if (std::any_of(name.begin(), name.end(), frame::IsDirectorySeparator)) return false;
  const std::size_t dot = name.find('.');
  // Without a dot, find gives npos and the base is the whole name: "README" has a base of 6 and is
  // short. ".VOC" has a base of 0 and is not.
  const std::size_t base = std::min(dot, name.size());
  if (base == 0 || base > kShortBase) return false;
  if (dot == std::string::npos) return true;
  // A second dot or a longer extension fails. For "SONG.VOC" the dot is at 4 and the extension is
  // 8 - 4 - 1 = 3 characters, so it is short. "A.B.C" is not.
  return name.find('.', dot + 1) == std::string::npos && name.size() - dot - 1 <= kShortExtension;
}

}  // namespace

void ShowRefusal(const ToolScreen& screen, const std::string& name, const std::string& reason,
                 bool packed) {
  const ToolLayout& layout = screen.look.layout;
  const std::int16_t row = LastInteriorRow(layout);
  const std::string shownName = FieldTextOfName(name);
  // The test looks at the shown text, so a "?" for an unshown character counts as one character of
  // the 8.3 limit.
  if (packed && IsShortName(shownName)) {
    screen.print({kRefusalBlankColumn, row},
                 std::string(kRefusalBlankEnd - kRefusalBlankColumn, ' '));
    screen.print({kRefusalColumn, row}, shownName + reason);
    return;
  }
  const std::size_t hintLength = std::char_traits<char>::length(kExitHint);
  screen.print({kExitHintColumn, row}, std::string(hintLength, ' '));
  // The raw name goes in because FitOnRow turns it into field text itself. The message has no text
  // before the name and is tried first at kRefusalColumn.
  const PlacedMessage placed = FitOnRow({"", name, reason}, kRefusalColumn, MessageWidth(layout));
  screen.print({placed.column, row}, placed.text);
}

}  // namespace screen
