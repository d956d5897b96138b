// What the fuzz targets share: a scratch directory made once per process, a key vocabulary
// that lets random bytes reach the tools' prompts, the .VOC sound-stream length as the
// format rules give it, and a check that stops the fuzzer on a broken property.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <fuzzer/FuzzedDataProvider.h>

#include "machine/keys.h"
#include "machine/memory/memory_machine.h"

namespace fuzz {

using Bytes = std::vector<std::uint8_t>;

// Stops the run with the broken property's text and what the run said, so libFuzzer keeps
// the input and the finding explains itself.
inline void Require(bool holds, const char* property, const std::string& context = "") {
  if (holds) return;
  std::fprintf(stderr, "property broken: %s (%s)\n", property, context.c_str());
  std::abort();
}

// A fresh, empty working directory for every input; made once, emptied each time.
inline void EnterEmptyScratchDirectory() {
  static const std::filesystem::path directory = [] {
    std::string pattern = (std::filesystem::temp_directory_path() / "vocfuzz-XXXXXX").string();
    std::filesystem::path made = mkdtemp(pattern.data());
    std::filesystem::current_path(made);
    return made;
  }();
  for (const auto& entry : std::filesystem::directory_iterator(directory)) {
    std::filesystem::remove_all(entry.path());
  }
}

inline void WriteFile(const std::string& name, const Bytes& bytes) {
  std::ofstream out(name, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// The names of the files in the working directory other than `name`.
inline std::vector<std::string> FilesBeside(const std::string& name) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(".")) {
    std::string file = entry.path().filename().string();
    if (file != name) names.push_back(file);
  }
  return names;
}

inline Bytes ReadFile(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

// The fuzzed runs write files under the names they are given or typed: without a directory
// separator, every such name stays inside the scratch directory.
inline bool IsSeparator(char c) { return c == '/' || c == '\\'; }

inline machine::KeyCode KeptInside(machine::KeyCode key) {
  return IsSeparator(char(machine::AsciiOf(key))) ? machine::CharKey('_') : key;
}

inline std::string KeptInside(std::string name) {
  for (char& c : name) {
    if (IsSeparator(c)) c = '_';
  }
  return name;
}

// Keys that move the tools along (answers, field ends, digits, editing keys); a byte past
// the table is followed by a raw 16-bit key code.
inline machine::KeyCode ConsumeKey(FuzzedDataProvider& in) {
  using namespace machine::key;
  // The keys written as rows of a line each.
  // clang-format off
  static const machine::KeyCode kVocabulary[] = {
      kEnter, kEnter, kEnter, kEscape, kTab, kShiftTab, kBackspace, kLeft, kRight, kHome,
      kEnd, kInsert, kDelete, kCtrlLeft, kCtrlRight, kCtrlEnd, kUp, kDown, Function(1),
      machine::CharKey('Y'), machine::CharKey('y'), machine::CharKey('N'), machine::CharKey('n'),
      machine::CharKey('0'), machine::CharKey('1'), machine::CharKey('5'), machine::CharKey('9'),
      machine::CharKey('A'), machine::CharKey('.'), machine::CharKey(' '), machine::CharKey('-'),
  };
  // clang-format on
  constexpr std::size_t kSize = sizeof kVocabulary / sizeof kVocabulary[0];
  std::size_t pick = in.ConsumeIntegralInRange<std::size_t>(0, kSize);
  return pick < kSize ? kVocabulary[pick] : KeptInside(in.ConsumeIntegral<machine::KeyCode>());
}

// A key script: keys, each delivered at a poll some way after the one before. Gives the keys.
inline std::vector<machine::KeyCode> ConsumeKeyScript(FuzzedDataProvider& in,
                                                      machine::ScriptedInput& input,
                                                      std::size_t maxKeys) {
  std::vector<machine::KeyCode> keys;
  std::size_t count = in.ConsumeIntegralInRange<std::size_t>(0, maxKeys);
  unsigned poll = 0;
  for (std::size_t i = 0; i < count && in.remaining_bytes() > 0; ++i) {
    poll += in.ConsumeIntegralInRange<unsigned>(0, 64);
    keys.push_back(ConsumeKey(in));
    input.addKey(keys.back(), poll);
  }
  return keys;
}

// The number of sound bytes a source holds: everything after the 32-byte header record,
// less the 4-byte headers of the continuation blocks (type 2) that follow the first block.
inline std::int64_t SoundLength(const Bytes& file) {
  const std::int64_t size = std::int64_t(file.size());
  if (size < 32) return 0;
  auto length24 = [&](std::int64_t at) {
    return std::int64_t(file[at]) | std::int64_t(file[at + 1]) << 8 |
           std::int64_t(file[at + 2]) << 16;
  };
  std::int64_t headers = 0;
  std::int64_t end = 30 + length24(27);
  while (end >= 32 && end + 4 <= size && file[std::size_t(end)] == 2) {
    headers += 4;
    end += 4 + length24(end + 1);
  }
  return size - 32 - headers;
}

}  // namespace fuzz
