// What polling the keyboard after every sample costs a run. Two loops stand for the delay
// run's inner loop: the mix through a 64 K byte table (as the engine does it, about 0.5 ns a
// sample) and the same mix computed in single precision with rounding (about 1.4 ns a
// sample). Each runs without a check and with Keyboard::keyWaiting() after every sample, on
// the terminal input at the terminal machine's poll stride; items are samples, so the
// items_per_second figures of a pair compare directly. The input is an empty pipe, so the
// polls find nothing, as during a run. The last two show what one look at the input costs
// when the read interval has not passed (collect, once per stride) and when it reads.
#include <unistd.h>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <vector>

#include "machine/terminal/terminal_input.h"
#include "machine/terminal/terminal_machine.h"

namespace {

constexpr std::size_t kSamples = 1 << 20;
constexpr std::size_t kDelay = 2778;
constexpr float kMixture = 0.37f;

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

struct Sound {
  std::vector<std::uint8_t> samples = std::vector<std::uint8_t>(kSamples);
  std::vector<std::uint8_t> table = std::vector<std::uint8_t>(1 << 16);
  Sound() {
    for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = std::uint8_t(i * 7919 >> 3);
    for (std::size_t i = 0; i < table.size(); ++i) table[i] = MixedByFormula(i >> 8, i & 0xFF);
  }
  static std::uint8_t MixedByFormula(std::uint8_t current, std::uint8_t partner) {
    long mixed = std::lrint((float(current) + float(partner) * kMixture) * 0.6f);
    return std::uint8_t(mixed > 255 ? 255 : mixed);
  }
};

struct ByTable {
  static std::uint8_t Mix(const Sound& sound, std::uint8_t current, std::uint8_t partner) {
    return sound.table[std::size_t(current) << 8 | partner];
  }
};

struct ByFormula {
  static std::uint8_t Mix(const Sound&, std::uint8_t current, std::uint8_t partner) {
    return Sound::MixedByFormula(current, partner);
  }
};

template <class Mixer, class StopCheck>
bool MixAll(Sound& sound, StopCheck&& stopRequested) {
  std::vector<std::uint8_t>& samples = sound.samples;
  for (std::size_t i = kDelay; i < samples.size(); ++i) {
    samples[i] = Mixer::Mix(sound, samples[i], samples[i - kDelay]);
    if (stopRequested()) return false;
  }
  return true;
}

template <class Mixer>
void BM_MixWithoutPolls(benchmark::State& state) {
  Sound sound;
  for (auto _ : state) {
    benchmark::DoNotOptimize(MixAll<Mixer>(sound, [] { return false; }));
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(std::int64_t(state.iterations() * (kSamples - kDelay)));
}

template <class Mixer>
void BM_MixPollingEverySample(benchmark::State& state) {
  Sound sound;
  QuietInput quiet;
  machine::Keyboard keyboard(quiet.input, machine::TerminalMachine::kPollStride);
  for (auto _ : state) {
    benchmark::DoNotOptimize(MixAll<Mixer>(sound, [&keyboard] { return keyboard.keyWaiting(); }));
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(std::int64_t(state.iterations() * (kSamples - kDelay)));
}

BENCHMARK_TEMPLATE(BM_MixWithoutPolls, ByTable);
BENCHMARK_TEMPLATE(BM_MixPollingEverySample, ByTable);
BENCHMARK_TEMPLATE(BM_MixWithoutPolls, ByFormula);
BENCHMARK_TEMPLATE(BM_MixPollingEverySample, ByFormula);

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
