// The programs' common main: run the tool, restore the terminal, say why it ended.
#include "screen/terminal_tool.h"

#include <exception>
#include <iostream>

#include "frame/command_line.h"
#include "machine/terminal/terminal_machine.h"

namespace screen {
namespace {

const char* programName(frame::Tool tool) {
  return tool == frame::Tool::kDawdle ? "dawdle" : "reprise";
}

}  // namespace

int RunToolInTerminal(frame::Tool tool, const ToolRunner& runTool, int argc, char** argv) {
  ToolResult result;
  {
    machine::TerminalMachine terminal;
    try {
      result = runTool(terminal.machine(), frame::ArgumentsFrom(argc, argv));
    } catch (const machine::Interrupted& interruption) {
      result = {kExitSignalBase + interruption.signalNumber(), ""};
    } catch (const std::exception& error) {
      result = {kExitInternalError, std::string("internal error: ") + error.what()};
    }
    terminal.restore();
  }
  if (!result.reason.empty()) std::cerr << programName(tool) << ": " << result.reason << "\n";
  return result.exitStatus;
}

}  // namespace screen
