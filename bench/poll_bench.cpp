// What the keyboard check after every sample costs a REPRISE run: the delay engine mixes
// the same chunks of recorded speech with no stop check at all, and with the run's own
// ESC check on the terminal keyboard (an empty pipe, at the terminal machine's poll
// stride), as during a run in which nothing is typed. Bytes per second count source bytes,
// so the two figures compare directly. The last two show what one look at the input costs
// when it only reads the clock (once per stride) and when it reads the input.
#include <unistd.h>

#include <benchmark/benchmark.h>

#include <cstdint>
#include <stdexcept>
#include <vector>

#include "app/main_sequence.h"
#include "delay/delay_line.h"
#include "machine/terminal/terminal_input.h"
#include "machine/terminal/terminal_machine.h"
#include "samples/sound_data.h"

namespace {

constexpr int kDelay = 2778;  // 250 ms at 11111 Hz, 7 blocks a chunk
constexpr std::size_t kChunk = 7 * kDelay;

class NoHook : public machine::PollHook {
 public:
  void onPoll() override {}
  void beforeWait() override {}
};

// The terminal input on a pipe that nothing is written to.
struct QuietInput {
  QuietInput() {
    if (pipe(ends) != 0) throw std::runtime_error("no pipe");
  }
  ~QuietInput() {
    close(ends[0]);
    close(ends[1]);
  }
  int ends[2];
  NoHook hook;
  machine::TerminalInput input{ends[0], machine::KeyDecoder(), hook, false};
};

const std::vector<std::uint8_t>& Speech() {
  static const std::vector<std::uint8_t> speech =
      samples::ReadSoundData(VOC_SAMPLES_DIR "/SPEECH.VOC");
  return speech;
}

template <class StopCheck>
void MixSpeech(benchmark::State& state, StopCheck stopCheck) {
  const std::vector<std::uint8_t>& speech = Speech();
  delay::DelayLine line = delay::MakeDelayLine(kDelay, 0.3f);
  std::vector<std::uint8_t> chunk(kChunk);
  std::size_t at = 0;
  for (auto _ : state) {
    if (at + kChunk > speech.size()) at = 0;
    std::copy(speech.begin() + long(at), speech.begin() + long(at + kChunk), chunk.begin());
    at += kChunk;
    benchmark::DoNotOptimize(delay::MixChunk(line, chunk, stopCheck));
    benchmark::DoNotOptimize(chunk.data());
  }
  state.SetBytesProcessed(std::int64_t(state.iterations() * kChunk));
}

void BM_MixWithoutStopCheck(benchmark::State& state) {
  MixSpeech(state, [] { return false; });
}
BENCHMARK(BM_MixWithoutStopCheck);

void BM_MixWithTerminalEscapeCheck(benchmark::State& state) {
  QuietInput quiet;
  machine::Keyboard keyboard(quiet.input, machine::TerminalMachine::kPollStride);
  MixSpeech(state, app::EscapeCheck{keyboard});
}
BENCHMARK(BM_MixWithTerminalEscapeCheck);

void BM_CollectBetweenReads(benchmark::State& state) {
  QuietInput quiet;
  std::deque<machine::KeyCode> keys;
  std::deque<machine::MouseEvent> mouse;
  for (auto _ : state) quiet.input.collect(keys, mouse);
}
BENCHMARK(BM_CollectBetweenReads);

void BM_ReadWithNothingWaiting(benchmark::State& state) {
  QuietInput quiet;
  machine::Keyboard keyboard(quiet.input);
  for (auto _ : state) keyboard.idle(std::chrono::microseconds(0));
}
BENCHMARK(BM_ReadWithNothingWaiting);

}  // namespace

BENCHMARK_MAIN();
