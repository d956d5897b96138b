// A last-resort restore of the terminal for the ways out that skip the normal one: a second
// ending signal (the handler restores and exits at once), a fatal signal, std::terminate and
// std::exit. It writes bytes prepared while the terminal was set up and puts the saved
// terminal modes back, using only calls that are safe in a signal handler. It does nothing
// unless armed, and the normal restore disarms it first. The same ways out delete the
// unfinished file (see machine/unfinished_file.h).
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
// Deletes the unfinished file and restores the terminal. Safe in a signal handler.
void emergencyCleanup();
// Makes std::terminate and std::exit run emergencyCleanup first; once per process.
void installEmergencyExits();

}  // namespace machine
