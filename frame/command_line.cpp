// Splitting the command text into two word slots. A word that begins with "/" is a switch
// without meaning: the next word replaces it while it stands in the source slot; once both
// slots are taken, the rest of the text is ignored.
#include "frame/command_line.h"

#include "frame/dos_name.h"

#include <array>

#include "frame/file_layer.h"

namespace frame {
namespace {

constexpr int kMaxNames = 2;

struct WordSlots {
  std::array<std::string, kMaxNames + 1> slot;  // slot[1] the source, slot[2] the target
  int taken = 0;
};

bool IsSeparator(char c) { return c == ' ' || c == '\t'; }

WordSlots FillSlots(const std::string& text) {
  WordSlots words;
  bool inWord = false;
  for (char c : text) {
    if (IsSeparator(c)) {
      inWord = false;
      continue;
    }
    if (!inWord) {
      if (words.taken == kMaxNames) break;
      if (words.taken > 0 && words.slot[words.taken].front() == '/') {
        words.slot[words.taken].clear();
      } else {
        ++words.taken;
      }
      inWord = true;
    }
    words.slot[words.taken] += c;
  }
  return words;
}

// The source name the command line gives, or "" when no such file exists.
std::string ExistingSource(Tool tool, const std::string& word) {
  if (word.empty()) return "";
  if (SourceExists(tool, word)) return word;
  bool tryExtension = tool == Tool::kReprise && word.find('.') == std::string::npos;
  if (tryExtension && SourceExists(tool, word + ".VOC")) return word + ".VOC";
  return "";
}

}  // namespace

std::string CommandTextFrom(int argc, char** argv) {
  std::string text;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) text += ' ';
    text += argv[i];
  }
  return text;
}

StartNames ReadCommandLine(Tool tool, const std::string& commandText) {
  StartNames names;
  std::string text = UpperCase(commandText);
  if (text.find('?') != std::string::npos) {
    names.helpRequested = true;
    return names;
  }
  WordSlots words = FillSlots(text);
  names.sourceName = ExistingSource(tool, words.slot[1]);
  names.targetName = words.slot[2];
  return names;
}

std::string UsageLine(Tool tool) {
  const char* program = tool == Tool::kDawdle ? "DAWDLE" : "REPRISE";
  return std::string("Usage: ") + program + " [SourceFile.VOC ] [TargetFile.VOC]";
}

void PrintUsage(machine::Console& console, Tool tool) {
  console.writeLine(UsageLine(tool));
  console.writeLine("");
  console.writeLine("");
}

}  // namespace frame
