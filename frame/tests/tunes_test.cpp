// The tune table played on the recording speaker, in virtual ticks.
#include "frame/tunes.h"

#include <gtest/gtest.h>

#include "machine/memory/memory_machine.h"

namespace frame {
namespace {

using machine::Note;

// Turns each frequency into the speaker divisor 1190000 / frequency, truncated, with every note
// lasting `ticks`; 659 Hz gives 1805.
std::vector<Note> NotesOf(std::vector<std::uint32_t> frequencies, std::uint32_t ticks) {
  std::vector<Note> notes;
  for (std::uint32_t frequency : frequencies) {
    notes.push_back({std::uint16_t(1190000 / frequency), ticks});
  }
  return notes;
}

TEST(PlayTune, PlaysEveryTuneOfTheTableAfterOneAligningTickAndEndsSilent) {
  struct Case {
    std::int16_t tune;
    std::vector<Note> notes;
  };
  // Tune 9's notes are written as divisors, not frequencies: they are the truncated quotients of
  // 1190000 by its table frequencies 200 to 6400, for example 1190000 / 1600 = 743.75 giving 743.
  for (const Case& c :
       std::vector<Case>{{1, NotesOf({100}, 5)},
                         {2, NotesOf({200}, 5)},
                         {3, NotesOf({400}, 5)},
                         {4, NotesOf({800}, 5)},
                         {5, NotesOf({1600}, 5)},
                         {6, NotesOf({659, 523, 659, 523}, 1)},
                         {7, NotesOf({300, 350, 400, 450, 500, 550, 600, 650, 700, 750}, 1)},
                         {8, NotesOf({1000, 1100, 1200, 1300, 1400, 1500, 1600, 1700}, 1)},
                         {9, {{5950, 1}, {2975, 1}, {1487, 1}, {743, 1}, {371, 1}, {185, 1}}},
                         {10, NotesOf({220, 330, 440, 660, 880, 1319, 1760}, 1)}}) {
    machine::MemoryMachine pc;
    PlayTune(pc.speaker, pc.clock, c.tune);
    EXPECT_EQ(pc.speaker.notes(), c.notes) << c.tune;
    EXPECT_FALSE(pc.speaker.isOn()) << c.tune;
    std::uint32_t length = 0;
    for (const Note& note : c.notes) length += note.ticks;
    // PlayTune waits one tick before the first note, so tune 6, with four one-tick notes, ends at
    // tick 5.
    EXPECT_EQ(pc.clock.now(), 1 + length) << c.tune;
  }
}

TEST(PlayTune, ANumberOutsideTheTableOnlyWaitsForTheNextTick) {
  // Cast to 16 bits unsigned, -1 becomes 65535 and -9 becomes 65527, both above 10, so like 0 and
  // 11 they return right after the aligning tick with no note played.
  for (std::int16_t tune : {0, 11, -1, -9}) {
    machine::MemoryMachine pc;
    PlayTune(pc.speaker, pc.clock, tune);
    EXPECT_TRUE(pc.speaker.notes().empty()) << tune;
    EXPECT_FALSE(pc.speaker.isOn()) << tune;
    EXPECT_EQ(pc.clock.now(), 1u) << tune;
  }
}

}  // namespace
}  // namespace frame
