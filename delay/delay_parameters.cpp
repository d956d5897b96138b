// Each field is a four-cell digits-only line entry where its label's value stands.
#include "delay/delay_parameters.h"

#include <algorithm>

#include "delay/reprise_layout.h"

namespace delay {
namespace {

constexpr std::int32_t kShortestDelay = 60;
constexpr std::int32_t kLongestDelay = 400;

// Digits only, typed over the cells; the entry is read from the buffer, not from the result.
const screen::FieldRules kDigitRules{.allowed = "0123456789"};
// The cursor starts on the second cell.
constexpr std::int16_t kFirstTypedCell = 1;

std::int32_t EnterNumber(screen::WindowKit& kit, std::int16_t window, const screen::Label& label) {
  std::string buffer = " 000";
  static_assert(kEntryCells == 4);
  const screen::Place field = screen::ValuePlace(label);
  kit.LocateCursor(window, field.column, field.row);
  kit.InputLine(window, buffer, kDigitRules, kFirstTypedCell);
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

DelayParameters EnterDelayParameters(screen::WindowKit& kit, std::int16_t window) {
  DelayParameters parameters;
  parameters.delayMs =
      std::clamp(EnterNumber(kit, window, kDelayLabel), kShortestDelay, kLongestDelay);
  float mixture = float(EnterNumber(kit, window, kMixtureLabel));
  parameters.mixtureFactor = float(double(mixture) / 100.0);
  return parameters;
}

}  // namespace delay
