// Whole runs of both tools on the memory backend, each with its source, keys and the ending
// a run without trouble reaches, for tests that disturb runs at every step (failing file
// operations, stop signals, memory running out) and check that each ending is a safe one.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "delay/reprise.h"
#include "machine/memory/memory_machine.h"
#include "slowdown/dawdle.h"
#include "tests/support/open_descriptors.h"
#include "tests/support/tool_fixture.h"

namespace tool_test {

constexpr std::uint8_t kTc11111 = 166;

struct WholeRun {
  const char* name;
  Bytes source;
  // Scripts the keys the run needs and runs the tool on SONG.VOC and OUT.VOC.
  std::function<app::ToolResult(machine::MemoryMachine&)> run;
};

inline app::ToolResult DawdleWithKeys(machine::MemoryMachine& m,
                                      const std::vector<machine::KeyCode>& keys) {
  for (machine::KeyCode key : keys) m.input.addKey(key, 3);  // a few chunks into the run
  return slowdown::RunDawdle(m.machine, {"song.voc", "out.voc"});
}

// Sound that never rises through the mid level, so that DAWDLE cuts one segment too long to
// keep in memory and streams it: the target is read back, and cut back when the run stops
// inside it.
inline Bytes LongSegment() { return Bytes(40000, 127); }

inline std::vector<WholeRun> WholeRuns() {
  const Bytes speech = Concat(VocHeaderBytes(kTc11111), Wave(30000));
  const Bytes longSegment = Concat(Concat(VocHeaderBytes(kTc11111), LongSegment()), Wave(3000));
  using machine::CharKey;
  using machine::key::kEnter;
  using machine::key::kEscape;
  return {
      {"dawdle", speech, [](machine::MemoryMachine& m) { return DawdleWithKeys(m, {}); }},
      {"dawdle long segment", longSegment,
       [](machine::MemoryMachine& m) { return DawdleWithKeys(m, {}); }},
      {"dawdle stopped inside a long segment", longSegment,
       [](machine::MemoryMachine& m) {
         return DawdleWithKeys(m, {kEscape, CharKey('y')});
       }},
      {"dawdle stopped and kept", speech,
       [](machine::MemoryMachine& m) {
         return DawdleWithKeys(m, {kEscape, CharKey('y')});
       }},
      {"dawdle stopped and deleted", speech,
       [](machine::MemoryMachine& m) {
         return DawdleWithKeys(m, {kEscape, CharKey('n')});
       }},
      {"reprise", speech,
       [](machine::MemoryMachine& m) {
         m.input.addKeys({kEnter, kEnter});
         m.input.addText("250\r30\r");
         return delay::RunReprise(m.machine, {"song.voc", "out.voc"});
       }},
  };
}

// The ending of one run: its status and reason, and what it left on disk and on screen.
struct Ending {
  int exitStatus = 0;
  std::string reason;
  std::optional<Bytes> target;
  std::vector<std::string> files;
  std::string screen;
};

// Runs a scenario from the beginning in the current directory on a fresh machine whose
// screen shows a pattern; `screenBefore` receives that screen. `disturb` is called just
// before the tool starts and `settle` just after it ended, also when it raised.
class WholeRunFixture : public InTemporaryDirectory {
 protected:
  Ending runOnce(const WholeRun& scenario,
                 const std::function<void(machine::MemoryMachine&)>& disturb,
                 const std::function<void()>& settle) {
    WriteFile("SONG.VOC", scenario.source);
    machine::MemoryMachine m;
    m.fillScreenWithPattern();
    screenBefore = screenOf(m);
    Ending ending;
    const std::size_t descriptorsBefore = OpenDescriptorCount();
    disturb(m);
    try {
      app::ToolResult result = scenario.run(m);
      settle();
      ending.exitStatus = result.exitStatus;
      ending.reason = result.reason;
    } catch (...) {
      settle();
      throw;
    }
    EXPECT_EQ(OpenDescriptorCount(), descriptorsBefore)
        << scenario.name << ": every file the run opened is closed at its end";
    ending.screen = screenOf(m);
    if (exists("OUT.VOC")) ending.target = ReadFile("OUT.VOC");
    ending.files = Listing(directory.root());
    std::filesystem::remove("OUT.VOC");
    return ending;
  }

  // What a run without trouble ends with; it must keep its target or, stopped and answered
  // N, delete it.
  Ending cleanEnding(const WholeRun& scenario) {
    Ending clean = runOnce(
        scenario, [](machine::MemoryMachine&) {}, [] {});
    EXPECT_TRUE(clean.exitStatus == 0 || clean.exitStatus == 1) << clean.reason;
    EXPECT_EQ(clean.target.has_value(), clean.exitStatus == 0);
    return clean;
  }

  // What every ending must keep: the source's bytes, the screen as it was, no file but the
  // source and a target.
  void expectSourceAndScreenKept(const WholeRun& scenario, const Ending& ending,
                                 const std::string& context) {
    EXPECT_EQ(ReadFile("SONG.VOC"), scenario.source) << context;
    EXPECT_EQ(ending.screen, screenBefore) << context;
    std::vector<std::string> expected{"SONG.VOC"};
    if (ending.target) expected.insert(expected.begin(), "OUT.VOC");
    EXPECT_EQ(ending.files, expected) << context;
  }

  static std::string screenOf(const machine::MemoryMachine& m) {
    return m.screenText() + m.screenAttributes();
  }

  std::string screenBefore;
};

// The occasions tried of a run that has `count` of them: every one up to `everyUpTo`, then
// about an eighth further each time, and the last one.
inline std::vector<std::uint64_t> OccasionsTried(std::uint64_t count, std::uint64_t everyUpTo) {
  std::vector<std::uint64_t> occasions;
  for (std::uint64_t k = 1; k <= count; k += k < everyUpTo ? 1 : k / 8) occasions.push_back(k);
  if (count > 0 && occasions.back() != count) occasions.push_back(count);
  return occasions;
}

// Under the sanitizers every run is several times slower: fewer occasions are tried one by one.
#if defined(__SANITIZE_ADDRESS__)
constexpr std::uint64_t kEveryOccasionUpTo = 40;
#else
constexpr std::uint64_t kEveryOccasionUpTo = 400;
#endif

}  // namespace tool_test
