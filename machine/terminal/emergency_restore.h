// A last-resort restore of the terminal for the ways out that skip the normal one: a second
// ending signal (the handler restores and exits at once), std::terminate and std::exit. It
// writes bytes prepared while the terminal was set up and puts the saved terminal modes
// back, using only calls that are safe in a signal handler. It does nothing unless armed,
// and the normal restore disarms it first.
#pragma once

#include <termios.h>

#include <string_view>

namespace machine {

// Keeps the bytes that undo the screen's modes and, when `modes` is given, the terminal
// modes to put back on `modesFd`.
void armEmergencyRestore(std::string_view bytes, int outputFd, int modesFd, const termios* modes);
void disarmEmergencyRestore();
// Safe in a signal handler.
void emergencyRestore();
// Makes std::terminate and std::exit run emergencyRestore first; once per process.
void installEmergencyExits();

}  // namespace machine
