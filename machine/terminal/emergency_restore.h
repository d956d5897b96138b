// A last-resort restore of the terminal for the ways out that skip the normal one: a second
// ending signal (the handler restores and exits at once), a fatal signal, std::terminate and
// std::exit. It undoes the steps it was armed with (see TerminalUndo), the last first, by
// writing their bytes and putting their terminal modes back, using only calls that are safe
// in a signal handler. It does nothing unless armed, and the normal restore disarms it
// first. The same ways out delete the unfinished file (see machine/unfinished_file.h).
#pragma once

#include <cstddef>
#include <span>

#include "machine/terminal/undo_step.h"

namespace machine {

// The room for armed steps, fixed: at most so many steps, and so many bytes of them in all.
inline constexpr std::size_t kEmergencySteps = 8;
inline constexpr std::size_t kEmergencyBytes = 512;

// Keeps a copy of the steps, given in the order they were made, in place of those armed
// before; what does not fit the room is left out.
void ArmEmergencyRestore(std::span<const UndoStep> steps);
void DisarmEmergencyRestore();
// Safe in a signal handler.
void EmergencyRestore();
// Deletes the unfinished file and restores the terminal. Safe in a signal handler.
void EmergencyCleanup();
// Makes std::terminate and std::exit run EmergencyCleanup first; once per process.
void InstallEmergencyExits();
// Memory can run out so far that the exception that reports it cannot be made, and the
// program would end through std::terminate: then the cleanup runs, "programName: reason"
// goes to standard error and the process exits with `exitStatus`. Allocates nothing.
void ExitWhenMemoryRunsOut(const char* programName, const char* reason, int exitStatus);

}  // namespace machine
