// Filling the two name slots from the arguments. A word that begins with "-" (before a
// "--") is a switch: the ones the tools know are looked up in a table, and every switch
// takes no slot, so names keep their places whatever switches stand between them. Once both
// slots are taken the remaining words are ignored.
#include "frame/command_line.h"

#include <algorithm>
#include <array>

#include "machine/cp437.h"

namespace frame {
namespace {

constexpr std::size_t kMaxNames = 2;

enum class Switch { kNone, kHelp, kVersion, kEndOfSwitches };

struct KnownSwitch {
  const char* word;
  Switch meaning;
};
constexpr std::array<KnownSwitch, 4> kSwitches = {{
    {"-h", Switch::kHelp},
    {"--help", Switch::kHelp},
    {"--version", Switch::kVersion},
    {"--", Switch::kEndOfSwitches},
}};

Switch MeaningOf(const std::string& word) {
  const auto known = std::find_if(kSwitches.begin(), kSwitches.end(),
                                  [&](const KnownSwitch& entry) { return word == entry.word; });
  return known == kSwitches.end() ? Switch::kNone : known->meaning;
}

bool AsksForHelp(const Arguments& arguments) {
  return std::any_of(arguments.begin(), arguments.end(),
                     [](const std::string& word) { return word.find('?') != std::string::npos; });
}

// The names in their slots (upper case) and the switches that ask for something.
struct ReadWords {
  std::vector<std::string> names;
  bool help = false;
  bool version = false;
};

ReadWords ReadWordsOf(const Arguments& arguments) {
  ReadWords read;
  bool switchesEnded = false;
  for (const std::string& word : arguments) {
    if (!switchesEnded && word.starts_with('-')) {
      const Switch meaning = MeaningOf(word);
      read.help = read.help || meaning == Switch::kHelp;
      read.version = read.version || meaning == Switch::kVersion;
      switchesEnded = meaning == Switch::kEndOfSwitches;
    } else if (read.names.size() < kMaxNames) {
      read.names.push_back(machine::UpperCase(word));
    }
  }
  read.names.resize(kMaxNames);
  return read;
}

// The source name the command line gives, or "" when no such file exists.
std::string ExistingSource(const CommandLineRules& rules, const std::string& word) {
  if (word.empty()) return "";
  if (SourceExists(rules.sourceExists, word)) return word;
  std::string extended = word + rules.defaultExtension;
  bool tryExtension = extended != word && word.find('.') == std::string::npos;
  if (tryExtension && SourceExists(rules.sourceExists, extended)) return extended;
  return "";
}

}  // namespace

Arguments ArgumentsFrom(int argc, char** argv) {
  return argc > 1 ? Arguments(argv + 1, argv + argc) : Arguments();
}

StartNames ReadCommandLine(const CommandLineRules& rules, const Arguments& arguments) {
  StartNames names;
  const ReadWords read = ReadWordsOf(arguments);
  names.helpRequested = AsksForHelp(arguments) || read.help;
  names.versionRequested = !names.helpRequested && read.version;
  if (names.helpRequested || names.versionRequested) return names;
  names.sourceName = ExistingSource(rules, read.names[0]);
  if (names.sourceName.empty()) names.missingSource = read.names[0];
  names.targetName = read.names[1];
  return names;
}

std::string UsageLine(const CommandLineRules& rules) {
  return std::string("Usage: ") + rules.usageName + " [SourceFile.VOC ] [TargetFile.VOC]";
}

void PrintUsage(machine::Console& console, const CommandLineRules& rules) {
  console.writeLine(UsageLine(rules));
  console.writeLine("");
  console.writeLine("");
}

}  // namespace frame
