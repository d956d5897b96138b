// The command line of both tools: the arguments after the program name, each one word as
// the shell passes it. Any "?" asks for the usage line; words beginning with "-" are
// switches ("-h" and "--help" ask for the usage line and the list of switches, "--version"
// for the title and version, "-q" and "--quiet" leave the closing tune out, a tool's value
// switches give the numbers of its entry fields, "--" ends the switches, every other switch
// is skipped); of the remaining words up to two names are taken in upper case, the source
// only if such a file exists (by the tool's existence test, and also with the tool's
// default extension added to a name without any "."), the target as it stands.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "frame/file_layer.h"
#include "machine/console.h"

namespace frame {

using Arguments = std::vector<std::string>;

// A switch that gives the number of one of the tool's entry fields, as "--name VALUE" or
// "--name=VALUE". The value is taken as if typed into the field: digits only, one to as
// many as the field has cells.
struct ValueSwitch {
  const char* name;       // "--delay"
  const char* valueName;  // how the help names the value: "MS"
  std::size_t maxDigits;  // the field's cells
  const char* meaning;    // the help's description
};

// What the command line of one tool differs in.
struct CommandLineRules {
  const char* usageName;  // the program's name in the usage line
  ExistenceTest sourceExists;
  const char* defaultExtension;  // tried on a source name without any "."; "" for none
  std::span<const ValueSwitch> valueSwitches = {};
};

// The digits given for each of a tool's value switches, in the rules' order; a switch given
// more than once has its last value.
using SwitchValues = std::vector<std::optional<std::string>>;

struct StartNames {
  bool helpRequested = false;   // a "?" anywhere, "-h" or "--help"
  bool switchesListed = false;  // "-h" or "--help": the help lists the switches too
  bool versionRequested = false;
  bool quiet = false;
  std::string sourceName;
  std::string targetName;
  // The source word that names no existing file; empty when there was none or it exists.
  std::string missingSource;
  SwitchValues switchValues;
  // Why a switch's value cannot be taken; empty when every value can.
  std::string refusedValue;
};

// The arguments after the program name.
Arguments ArgumentsFrom(int argc, char** argv);
StartNames ReadCommandLine(const CommandLineRules& rules, const Arguments& arguments);
std::string UsageLine(const CommandLineRules& rules);
// The usage line, then two empty lines.
void PrintUsage(machine::Console& console, const CommandLineRules& rules);
// The usage, then one line for each switch and one naming the manual page `manualPage`.
void PrintHelp(machine::Console& console, const CommandLineRules& rules, const char* manualPage);
// Whether every value switch of the tool was given.
bool EveryValueGiven(const SwitchValues& values);

}  // namespace frame
