// REPRISE's two entry fields: the delay in milliseconds and the delay mixture.
#pragma once

#include <cstdint>
#include <string>

#include "screen/kit/window_kit.h"

namespace delay {

// The cells of an entry field.
constexpr int kEntryCells = 4;

struct DelayParameters {
  std::int32_t delayMs = 60;
  float mixtureFactor = 0.0f;
};

// Runs the delay field, then the mixture field, in the window (the tool's main window); the
// delay is moved into 60..400 ms.
DelayParameters EnterDelayParameters(screen::WindowKit& kit, std::int16_t window);

// The value of an entry field's text: its digits read as one number, blanks skipped.
std::int32_t EntryValue(const std::string& fieldText);

// The mixture as shown on screen: worked back from the stored factor in single precision.
float ShownMixture(float mixtureFactor);

}  // namespace delay
