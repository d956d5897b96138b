// The two tools' layouts as tables: window rectangles (1-based screen columns and rows,
// frame included), labels (interior positions of the main window) and titles.
#include "screen/tool_screen.h"

#include <span>
#include <string>

namespace screen {
namespace {

constexpr std::int16_t kScreenMode = 4;
constexpr std::int16_t kFrameAttribute = 0x1F;  // frames and the title
constexpr std::int16_t kMainFrameCode = 0xB2;   // double line, shadow, see-through, animation
constexpr std::int16_t kTitleFrameCode = 0x31;  // single line, shadow, see-through
constexpr std::int16_t kTitleColumn = 1;
constexpr std::int16_t kTitleRow = 0;

struct WindowPlace {
  std::int16_t left, top, right, bottom;
};

struct Label {
  std::int16_t column, row;
  const char* text;
};

struct ToolLayout {
  WindowPlace main;
  WindowPlace titleBox;
  const char* title;
  std::span<const Label> labels;
};

constexpr Label kDawdleLabels[] = {
    {2, 8, "Sample Rate:"},
    {2, 9, "File Length:"},
    {3, 10, "Bytes Read:"},
    {29, 11, "Press [ESC] to Exit"},
};

constexpr Label kRepriseLabels[] = {
    {2, 8, "Delay Milliseconds:"},
    {7, 9, "Delay Mixture:"},
    {11, 10, "File Size:"},
    {11, 11, "Completed:"},
    {29, 12, "Press [ESC] to Exit"},
};

constexpr ToolLayout kDawdleLayout{{8, 8, 58, 21}, {4, 4, 33, 8}, "Lentando! V. 1.0", kDawdleLabels};
constexpr ToolLayout kRepriseLayout{{8, 8, 58, 22}, {5, 4, 34, 8}, "Repetita V. 1.0", kRepriseLabels};

const ToolLayout& LayoutOf(frame::Tool tool) {
  return tool == frame::Tool::kDawdle ? kDawdleLayout : kRepriseLayout;
}

}  // namespace

const char* ToolTitle(frame::Tool tool) { return LayoutOf(tool).title; }

std::int16_t LastInteriorRow(frame::Tool tool) {
  const WindowPlace& main = LayoutOf(tool).main;
  return std::int16_t(main.bottom - main.top - 2);
}

namespace {

void Open(WindowKit& kit, const WindowPlace& place, std::int16_t frameCode, SaveArea& save,
          std::int16_t& window) {
  kit.OpenWindow(place.left, place.top, place.right, place.bottom, frameCode, kFrameAttribute,
                 std::string(), save, window);
}

}  // namespace

void SetUpScreen(WindowKit& kit, frame::Tool tool, ToolWindows& windows) {
  const ToolLayout& layout = LayoutOf(tool);
  std::int16_t mode = kScreenMode;
  kit.InitScreen(mode);
  Open(kit, layout.main, kMainFrameCode, windows.mainSave, windows.main);
  kit.SetWindowAttr(windows.main, kTextAttribute);
  kit.ClearWindow(windows.main);
  for (const Label& label : layout.labels) {
    kit.PrintAt(windows.main, label.column, label.row, kTextAttribute, label.text);
  }
  Open(kit, layout.titleBox, kTitleFrameCode, windows.titleSave, windows.title);
  kit.PrintAt(windows.title, kTitleColumn, kTitleRow, kFrameAttribute, layout.title);
}

void CloseToolWindows(WindowKit& kit, ToolWindows& windows) {
  kit.CloseWindow(windows.title);
  kit.CloseWindow(windows.main);
}

}  // namespace screen
