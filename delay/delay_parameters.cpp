// Each field is a four-cell digits-only line entry where its label's value stands.
#include "delay/delay_parameters.h"

#include <algorithm>

#include "delay/reprise_layout.h"

namespace delay {
namespace {

constexpr std::int32_t kShortestDelay = 60;
constexpr std::int32_t kLongestDelay = 400;

std::int32_t EnterNumber(screen::WindowKit& kit, const screen::Label& label) {
  std::int16_t window = 1;
  std::string buffer = " 000";
  static_assert(kEntryCells == 4);
  std::int16_t cursorPosition = 1;
  std::int16_t action = 1;
  int key = 0;
  const screen::Place field = screen::ValuePlace(label);
  kit.LocateCursor(window, field.column, field.row);
  kit.InputLine(window, buffer, cursorPosition, 0, 0, "0123456789", key, action);
  return EntryValue(buffer);
}

}  // namespace

std::int32_t EntryValue(const std::string& fieldText) {
  std::int32_t value = 0;
  for (char c : fieldText) {
    if (c >= '0' && c <= '9') value = value * 10 + (c - '0');
  }
  return value;
}

float ShownMixture(float mixtureFactor) { return float(double(mixtureFactor) * 100.0); }

DelayParameters EnterDelayParameters(screen::WindowKit& kit) {
  DelayParameters parameters;
  parameters.delayMs = std::clamp(EnterNumber(kit, kDelayLabel), kShortestDelay, kLongestDelay);
  float mixture = float(EnterNumber(kit, kMixtureLabel));
  parameters.mixtureFactor = float(double(mixture) / 100.0);
  return parameters;
}

}  // namespace delay
