// The tune table is one list of 100 words: for each tune the marker -n, the number of notes,
// then each note's frequency in Hz and length in ticks. A tune is found by scanning for its
// marker. The speaker's divisor is 1190000 / frequency (the tools' constant, not the timer's
// 1193182 Hz), and the speaker stays on from the first note to the end of the tune.
#include "frame/tunes.h"

#include <array>
#include <optional>

namespace frame {
namespace {

constexpr std::int16_t kTuneCount = 10;
constexpr std::uint32_t kSpeakerClock = 1190000;

// clang-format off
constexpr std::array<std::int16_t, 100> kTuneTable = {
    -1, 1, 100, 5,
    -2, 1, 200, 5,
    -3, 1, 400, 5,
    -4, 1, 800, 5,
    -5, 1, 1600, 5,
    -6, 4, 659, 1, 523, 1, 659, 1, 523, 1,
    -7, 10, 300, 1, 350, 1, 400, 1, 450, 1, 500, 1, 550, 1, 600, 1, 650, 1, 700, 1, 750, 1,
    -8, 8, 1000, 1, 1100, 1, 1200, 1, 1300, 1, 1400, 1, 1500, 1, 1600, 1, 1700, 1,
    -9, 6, 200, 1, 400, 1, 800, 1, 1600, 1, 3200, 1, 6400, 1,
    -10, 7, 220, 1, 330, 1, 440, 1, 660, 1, 880, 1, 1319, 1, 1760, 1,
};
// clang-format on

// Walks the table tune by tune: each marker in number order, and the last tune ends the list.
constexpr bool TableHoldsTheTunesInOrder() {
  std::size_t word = 0;
  for (std::int16_t tune = 1; tune <= kTuneCount; ++tune) {
    if (word + 1 >= kTuneTable.size() || kTuneTable[word] != -tune) return false;
    word += 2 + 2 * std::size_t(kTuneTable[word + 1]);
  }
  return word == kTuneTable.size();
}
static_assert(TableHoldsTheTunesInOrder());

// The position of the tune's note count in the table, if its marker is there.
std::optional<std::size_t> FindTune(std::int16_t tuneNumber) {
  for (std::size_t word = 0; word + 1 < kTuneTable.size(); ++word) {
    if (kTuneTable[word] == -tuneNumber) return word + 1;
  }
  return std::nullopt;
}

}  // namespace

void PlayTune(machine::Speaker& speaker, machine::Clock& clock, std::int16_t tuneNumber) {
  machine::WaitTicks(clock, 1);
  std::uint16_t number = std::uint16_t(tuneNumber);
  if (number == 0 || number > kTuneCount) return;
  std::optional<std::size_t> countAt = FindTune(tuneNumber);
  if (!countAt) return;
  std::size_t notes = std::size_t(kTuneTable[*countAt]);
  for (std::size_t note = 0; note < notes; ++note) {
    std::size_t at = *countAt + 1 + 2 * note;
    speaker.setDivisor(std::uint16_t(kSpeakerClock / std::uint32_t(kTuneTable[at])));
    speaker.on();
    machine::WaitTicks(clock, kTuneTable[at + 1]);
  }
  speaker.off();
}

}  // namespace frame
