// The main sequence both tools share: command line, screen set-up, file-name form, the
// source's header record and its check, the tool's step after the form, target preparation,
// the tool's own run, keep prompt, length patch and the end sequence, with every ending
// turned into an exit status and a one-line reason.
#pragma once

#include <cstdint>
#include <exception>
#include <string>

#include "app/tool_profile.h"
#include "app/tool_session.h"
#include "frame/command_line.h"
#include "frame/file_layer.h"
#include "frame/voc_layout.h"
#include "machine/machine.h"

namespace app {

// Exit statuses of the tools.
enum ExitStatus : int {
  kExitTargetKept = 0,        // also the usage text
  kExitNoTarget = 1,          // the user left in the form or deleted the target
  kExitRefused = 2,           // a source the tools cannot use
  kExitFileError = 3,         // a file could not be opened, read or written
  kExitInputEnded = 4,        // scripted input ended while a key was awaited
  kExitInternalError = 5,     // the program failed in itself (out of memory, say)
  kExitTerminalUnusable = 6,  // the terminal's type cannot draw a full screen
  kExitBadValue = 7,          // a switch's value is not a number its entry field takes
  kExitSignalBase = 128       // plus the signal number
};

struct ToolResult {
  int exitStatus = kExitTargetKept;
  std::string reason;  // one line for standard error; empty when there is nothing to say
};

ToolResult RunTool(machine::Machine& machine, const ToolProfile& profile,
                   const frame::Arguments& arguments);

// The message of a failed file operation: "Cannot read X: why", by default with the
// byte-file layer's last reason.
// The reason of an internal error: running out of memory says so, any other failure says
// what it was.
inline constexpr const char* kOutOfMemoryReason = "internal error: out of memory";
std::string InternalErrorReason(const std::exception& error);

std::string FileFailure(const std::string& verb, const std::string& name,
                        const std::string& reason = frame::LastFailureReason());

}  // namespace app
