// The programs' common main: run the tool, restore the terminal, say why it ended. The
// standard streams are made whole and running out of memory is provided for before anything
// else; once the terminal is given back, every signal is held until the exit, so that the
// status decided then is the one the process ends with: 128 + the first stop signal's number
// if one arrived at any time, whatever ending the tool had reached.
#include "app/terminal_tool.h"

#include <exception>

#include "frame/command_line.h"
#include "machine/held_signals.h"
#include "machine/terminal/emergency_restore.h"
#include "machine/terminal/standard_streams.h"
#include "machine/terminal/terminal_machine.h"

namespace app {
namespace {

ToolResult InternalError(const std::exception& error) {
  return {kExitInternalError, InternalErrorReason(error)};
}

ToolResult RunAndGiveTerminalBack(const ToolProfile& profile, const frame::Arguments& arguments) {
  machine::TerminalMachine terminal;
  ToolResult result;
  try {
    result = RunTool(terminal.machine(), profile, arguments);
  } catch (const machine::Interrupted& interruption) {
    result = {kExitSignalBase + interruption.signalNumber(), ""};
  } catch (const std::exception& error) {
    result = InternalError(error);
  }
  terminal.restore();
  machine::HoldSignalsUntilExit();
  if (int signalNumber = terminal.firstStopSignal()) result = {kExitSignalBase + signalNumber, ""};
  return result;
}

}  // namespace

int RunToolInTerminal(const ToolProfile& profile, int argc, char** argv) {
  machine::OpenMissingStandardStreams();
  machine::InstallEmergencyExits();
  machine::ExitWhenMemoryRunsOut(profile.programName, kOutOfMemoryReason, kExitInternalError);
  ToolResult result;
  try {
    result = RunAndGiveTerminalBack(profile, frame::ArgumentsFrom(argc, argv));
  } catch (const std::exception& error) {
    result = InternalError(error);
  }
  if (!result.reason.empty()) {
    machine::WriteErrorLine(std::string(profile.programName) + ": " + result.reason);
  }
  return result.exitStatus;
}

}  // namespace app
