// Filling the two name slots from the arguments. A word that begins with "-" (before a
// "--") is a switch: the ones the tools know are looked up in a table, a value switch takes
// its value from after its "=" or else from the next word, and no switch takes a slot, so
// names keep their places whatever switches stand between them. Once both slots are taken
// the remaining names are ignored.
#include "frame/command_line.h"

#include <algorithm>
#include <array>

#include "machine/cp437.h"

namespace frame {
namespace {

constexpr std::size_t kMaxNames = 2;

enum class Switch { kNone, kHelp, kVersion, kQuiet, kEndOfSwitches };

// The switches both tools know, in the order the help lists them after the value switches.
struct KnownSwitch {
  const char* shortWord;  // "" when there is none
  const char* longWord;
  Switch meaning;
  const char* help;
};
constexpr std::array<KnownSwitch, 4> kSwitches = {{
    {"-q", "--quiet", Switch::kQuiet, "leave out the closing tune"},
    {"", "--version", Switch::kVersion, "print the title and version"},
    {"-h", "--help", Switch::kHelp,
     "print this help; a \"?\" anywhere prints the usage line alone"},
    {"", "--", Switch::kEndOfSwitches, "end the switches: every later word is a name"},
}};

Switch MeaningOf(const std::string& word) {
  const auto known = std::find_if(kSwitches.begin(), kSwitches.end(), [&](const KnownSwitch& s) {
    return word == s.longWord || (*s.shortWord != '\0' && word == s.shortWord);
  });
  return known == kSwitches.end() ? Switch::kNone : known->meaning;
}

bool AsksForHelp(const Arguments& arguments) {
  return std::any_of(arguments.begin(), arguments.end(),
                     [](const std::string& word) { return word.find('?') != std::string::npos; });
}

// The value switch a word names, with the value it carries after "=", if it carries one.
struct ValueWord {
  std::size_t index;
  std::optional<std::string> attached;
};

std::optional<ValueWord> ValueWordOf(const CommandLineRules& rules, const std::string& word) {
  for (std::size_t index = 0; index < rules.valueSwitches.size(); ++index) {
    const std::string name = rules.valueSwitches[index].name;
    if (word == name) return ValueWord{index, std::nullopt};
    if (word.starts_with(name + "=")) return ValueWord{index, word.substr(name.size() + 1)};
  }
  return std::nullopt;
}

// The names in their slots (upper case), the switches that ask for something and the value
// switches' values.
struct ReadWords {
  std::vector<std::string> names;
  bool help = false;
  bool version = false;
  bool quiet = false;
  SwitchValues values;
};

ReadWords ReadWordsOf(const CommandLineRules& rules, const Arguments& arguments) {
  ReadWords read;
  read.values.resize(rules.valueSwitches.size());
  bool switchesEnded = false;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& word = arguments[i];
    if (switchesEnded || !word.starts_with('-')) {
      if (read.names.size() < kMaxNames) read.names.push_back(machine::UpperCase(word));
    } else if (std::optional<ValueWord> value = ValueWordOf(rules, word)) {
      // A value switch at the end has an empty value, which is refused.
      const bool nextIsValue = !value->attached && i + 1 < arguments.size();
      read.values[value->index] = nextIsValue ? arguments[++i] : value->attached.value_or("");
    } else {
      const Switch meaning = MeaningOf(word);
      read.help = read.help || meaning == Switch::kHelp;
      read.version = read.version || meaning == Switch::kVersion;
      read.quiet = read.quiet || meaning == Switch::kQuiet;
      switchesEnded = meaning == Switch::kEndOfSwitches;
    }
  }
  read.names.resize(kMaxNames);
  return read;
}

bool IsFieldNumber(const std::string& value, std::size_t maxDigits) {
  return !value.empty() && value.size() <= maxDigits &&
         std::all_of(value.begin(), value.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Why the first value that its field could not hold is refused; empty when all can.
std::string RefusedValue(const CommandLineRules& rules, const SwitchValues& values) {
  for (std::size_t index = 0; index < values.size(); ++index) {
    const ValueSwitch& rule = rules.valueSwitches[index];
    if (!values[index] || IsFieldNumber(*values[index], rule.maxDigits)) continue;
    std::string refusal = std::string(rule.name) + " needs a number of 1 to " +
                          std::to_string(rule.maxDigits) + " digits";
    return values[index]->empty() ? refusal : refusal + ", not " + *values[index];
  }
  return "";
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

// One line of the switch list: the switch's words, then what it does.
std::string HelpLine(const std::string& words, const char* meaning) {
  constexpr std::size_t kWordsWidth = 16;
  const std::size_t gap = words.size() < kWordsWidth ? kWordsWidth - words.size() : 1;
  return "  " + words + std::string(gap, ' ') + meaning;
}

}  // namespace

Arguments ArgumentsFrom(int argc, char** argv) {
  return argc > 1 ? Arguments(argv + 1, argv + argc) : Arguments();
}

StartNames ReadCommandLine(const CommandLineRules& rules, const Arguments& arguments) {
  StartNames names;
  const ReadWords read = ReadWordsOf(rules, arguments);
  names.quiet = read.quiet;
  names.helpRequested = AsksForHelp(arguments) || read.help;
  names.switchesListed = read.help;
  names.versionRequested = !names.helpRequested && read.version;
  if (names.helpRequested || names.versionRequested) return names;
  names.switchValues = read.values;
  names.refusedValue = RefusedValue(rules, read.values);
  names.sourceName = ExistingSource(rules, read.names[0]);
  if (names.sourceName.empty()) names.missingSource = read.names[0];
  names.targetName = read.names[1];
  return names;
}

bool EveryValueGiven(const SwitchValues& values) {
  return std::all_of(values.begin(), values.end(),
                     [](const std::optional<std::string>& value) { return value.has_value(); });
}

std::string UsageLine(const CommandLineRules& rules) {
  return std::string("Usage: ") + rules.usageName + " [SourceFile.VOC ] [TargetFile.VOC]";
}

void PrintUsage(machine::Console& console, const CommandLineRules& rules) {
  console.writeLine(UsageLine(rules));
  console.writeLine("");
  console.writeLine("");
}

void PrintHelp(machine::Console& console, const CommandLineRules& rules, const char* manualPage) {
  PrintUsage(console, rules);
  for (const ValueSwitch& value : rules.valueSwitches) {
    console.writeLine(HelpLine(std::string(value.name) + " " + value.valueName, value.meaning));
  }
  for (const KnownSwitch& known : kSwitches) {
    const std::string shortWord = known.shortWord;
    console.writeLine(HelpLine(
        shortWord.empty() ? known.longWord : shortWord + ", " + known.longWord, known.help));
  }
  console.writeLine("");
  console.writeLine(std::string("The manual page: man ") + manualPage);
}

}  // namespace frame
