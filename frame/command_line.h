// The command line of both tools: the words after the program name, upper-cased as a whole;
// any "?" asks for the usage line; otherwise up to two names are taken, the source only if
// such a file exists (REPRISE also tries it with ".VOC" added), the target as it stands.
#pragma once

#include <string>

#include "frame/tool.h"
#include "machine/console.h"

namespace frame {

struct StartNames {
  bool helpRequested = false;
  std::string sourceName;
  std::string targetName;
};

// The words after the program name, joined by single blanks, as DOS hands them over.
std::string CommandTextFrom(int argc, char** argv);
StartNames ReadCommandLine(Tool tool, const std::string& commandText);
std::string UsageLine(Tool tool);
// The usage line, then two empty lines.
void PrintUsage(machine::Console& console, Tool tool);

}  // namespace frame
