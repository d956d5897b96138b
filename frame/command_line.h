// The command line of both tools: the arguments after the program name, each one word as
// the shell passes it. Any "?" asks for the usage line; words beginning with "-" are
// switches ("-h" and "--help" ask for the usage line too, "--version" for the title and
// version, "--" ends the switches, every other switch is skipped); of the remaining words
// up to two names are taken in upper case, the source only if such a file exists (by the
// tool's existence test, and also with the tool's default extension added to a name
// without any "."), the target as it stands.
#pragma once

#include <string>
#include <vector>

#include "frame/file_layer.h"
#include "machine/console.h"

namespace frame {

using Arguments = std::vector<std::string>;

// What the command line of one tool differs in.
struct CommandLineRules {
  const char* usageName;  // the program's name in the usage line
  ExistenceTest sourceExists;
  const char* defaultExtension;  // tried on a source name without any "."; "" for none
};

struct StartNames {
  bool helpRequested = false;
  bool versionRequested = false;
  std::string sourceName;
  std::string targetName;
  // The source word that names no existing file; empty when there was none or it exists.
  std::string missingSource;
};

// The arguments after the program name.
Arguments ArgumentsFrom(int argc, char** argv);
StartNames ReadCommandLine(const CommandLineRules& rules, const Arguments& arguments);
std::string UsageLine(const CommandLineRules& rules);
// The usage line, then two empty lines.
void PrintUsage(machine::Console& console, const CommandLineRules& rules);

}  // namespace frame
