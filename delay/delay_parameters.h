// REPRISE's two entry fields, the delay in milliseconds and the delay mixture, and the
// switches that give their numbers on the command line.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "frame/command_line.h"
#include "screen/kit/window_kit.h"

namespace delay {

// The cells of an entry field.
constexpr int kEntryCells = 4;

// The value switches, in the order of the fields.
inline constexpr std::array<frame::ValueSwitch, 2> kEntrySwitches = {{
    {"--delay", "MS", kEntryCells, "the delay in milliseconds, as typed (moved into 60..400)"},
    {"--mixture", "N", kEntryCells, "the delay mixture, as typed (0..9999; 100 is a weight of 1)"},
}};

struct DelayParameters {
  std::int32_t delayMs = 60;
  float mixtureFactor = 0.0f;
};

// Runs the delay field, then the mixture field, in the window (the tool's main window); the
// delay is moved into 60..400 ms. A field whose number the command line gave (`given`, in
// the switches' order) starts holding it as typing it would have left it.
DelayParameters EnterDelayParameters(screen::WindowKit& kit, std::int16_t window,
                                     const frame::SwitchValues& given);

// The parameters of two numbers the command line gave, as if typed into the fields.
DelayParameters GivenDelayParameters(const frame::SwitchValues& given);

// The value of an entry field's text: its digits read as one number, blanks skipped.
std::int32_t EntryValue(const std::string& fieldText);

// The mixture as shown on screen: worked back from the stored factor in single precision.
float ShownMixture(float mixtureFactor);

}  // namespace delay
