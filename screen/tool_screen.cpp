// Opens the windows where the tool's layout places them and writes its labels; the exit
// hint stands on the last interior row of every tool.
#include "screen/tool_screen.h"

#include <string>

namespace screen {
namespace {

constexpr std::int16_t kScreenMode = 4;
constexpr std::int16_t kBorderAttribute = 0x1F;  // borders and the title
// The main window's border adds the opening animation to the flags the title box also uses.
constexpr std::int16_t kMainBorderCode = border_code::kDoubleLine | border_code::kShadow |
                                         border_code::kSeeThroughShadow |
                                         border_code::kOpeningAnimation;
constexpr std::int16_t kTitleBorderCode =
    border_code::kSingleLine | border_code::kShadow | border_code::kSeeThroughShadow;
constexpr Place kTitlePlace{1, 0};

// Every window gets the border attribute, and the kit's string argument is passed empty.
void Open(WindowKit& kit, const WindowPlace& place, std::int16_t borderCode, SaveArea& save,
          std::int16_t window) {
  kit.OpenWindow(place.left, place.top, place.right, place.bottom, borderCode, kBorderAttribute,
                 std::string(), save, window);
}

void Print(WindowKit& kit, std::int16_t window, Place place, std::int16_t attribute,
           const char* text) {
  kit.PrintAt(window, place.column, place.row, attribute, text);
}

}  // namespace

void SetUpScreen(WindowKit& kit, const ToolLook& look, ToolWindows& windows) {
  const ToolLayout& layout = look.layout;
  kit.InitScreen(kScreenMode);
  // The main window is opened and cleared before anything is printed into it, and the title box is
  // opened after it so that it lies over the main window's corner.
  Open(kit, layout.main, kMainBorderCode, windows.mainSave, windows.main);
  kit.SetWindowAttr(windows.main, kTextAttribute);
  kit.ClearWindow(windows.main);
  for (const Label& label : layout.labels) {
    Print(kit, windows.main, label.place, kTextAttribute, label.text);
  }
  // The exit hint's row comes from the layout, so it follows the main window's height in each
  // tool.
  Print(kit, windows.main, {kExitHintColumn, LastInteriorRow(layout)}, kTextAttribute, kExitHint);
  Open(kit, layout.titleBox, kTitleBorderCode, windows.titleSave, windows.title);
  // The title is written in the border attribute, not the text attribute.
  Print(kit, windows.title, kTitlePlace, kBorderAttribute, look.title);
}

// Closing in the reverse order of opening lets each save area restore what lay under its window.
void CloseToolWindows(WindowKit& kit, const ToolWindows& windows) {
  kit.CloseWindow(windows.title);
  kit.CloseWindow(windows.main);
}

void ToolScreen::print(Place place, const std::string& text) const {
  kit.PrintAt(windows.main, place.column, place.row, kTextAttribute, text);
}

}  // namespace screen
