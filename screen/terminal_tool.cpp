// The programs' common main: run the tool, restore the terminal, say why it ended.
#include "screen/terminal_tool.h"

#include <exception>
#include <iostream>

#include "frame/command_line.h"
#include "machine/terminal/terminal_machine.h"

namespace screen {

int RunToolInTerminal(const ToolProfile& profile, int argc, char** argv) {
  ToolResult result;
  {
    // The machine lives only inside this block, so the terminal is given back before anything is
    // written to standard error.
    machine::TerminalMachine terminal;
    try {
      result = RunTool(terminal.machine(), profile, frame::ArgumentsFrom(argc, argv));
    } catch (const machine::Interrupted& interruption) {
      // An interruption exits with kExitSignalBase plus its signal number and an empty reason, so
      // nothing is printed.
      result = {kExitSignalBase + interruption.signalNumber(), ""};
    } catch (const std::exception& error) {
      result = {kExitInternalError, std::string("internal error: ") + error.what()};
    }
    // This runs after a normal run and after either catch.
    terminal.restore();
  }
  if (!result.reason.empty()) std::cerr << profile.programName << ": " << result.reason << "\n";
  return result.exitStatus;
}

}  // namespace screen
