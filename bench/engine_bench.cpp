// Throughput of the two engines on the recorded speech of samples/SPEECH.VOC (11111 Hz):
// the streaming time stretch is fed 10240-byte chunks the way a run feeds it (and also long
// silence, which it must take in time proportional to its length), the delay line mixes
// full chunks of 250 ms delays with a stop check after every sample, and each of its
// paths that this processor runs mixes a chunk alone, for a mixture of each way the AVX-512
// path may take: exact sums (0.5), narrow integer sums (0.3, 0.37), wide integer sums
// (99.99), checked sums (0.01), split sums (2.1) and beyond the formula's bounds (taken from
// the table alone). Bytes per second count source bytes.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "delay/delay_line.h"
#include "delay/mix_paths.h"
#include "samples/sound_data.h"
#include "slowdown/streaming_stretcher.h"
#include "slowdown/time_stretch.h"

namespace {

constexpr std::size_t kChunk = 10240;

const std::vector<std::uint8_t>& Speech() {
  static const std::vector<std::uint8_t> speech =
      samples::ReadSoundData(VOC_SAMPLES_DIR "/SPEECH.VOC");
  return speech;
}

// Counts the stretched bytes; a repeat costs what a copy in memory would.
class CountingSink : public slowdown::StretchSink {
 public:
  bool write(std::span<const std::uint8_t> bytes) override {
    benchmark::DoNotOptimize(bytes.data());
    written += bytes.size();
    return true;
  }
  bool repeat(std::int64_t, std::int64_t count) override {
    written += std::size_t(count);
    return true;
  }
  std::size_t written = 0;
};

// Feeds the sound to a streaming stretcher in 10240-byte chunks, as a run does (the stop
// check included), `rounds` times over.
std::size_t StretchInChunks(std::span<const std::uint8_t> sound, std::size_t rounds) {
  CountingSink sink;
  slowdown::StreamingStretcher stretcher(slowdown::NominalLength(11111), sink,
                                         [] { return false; });
  for (std::size_t round = 0; round < rounds; ++round) {
    for (std::size_t at = 0; at < sound.size(); at += kChunk) {
      stretcher.feed(sound.subspan(at, std::min(kChunk, sound.size() - at)));
    }
  }
  stretcher.finish();
  return sink.written;
}

void BM_StretchSpeech(benchmark::State& state) {
  const std::span<const std::uint8_t> speech(Speech());
  for (auto _ : state) benchmark::DoNotOptimize(StretchInChunks(speech, 1));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * speech.size()));
}
BENCHMARK(BM_StretchSpeech);

// Silence recorded at 127 has no rising crossing: the whole source is one segment, written
// while it is read. The argument is the source size in MB.
void BM_StretchSilence(benchmark::State& state) {
  const std::vector<std::uint8_t> silence(1000000, 127);
  const auto megabytes = static_cast<std::size_t>(state.range(0));
  for (auto _ : state) benchmark::DoNotOptimize(StretchInChunks(silence, megabytes));
  state.SetBytesProcessed(
      static_cast<std::int64_t>(state.iterations() * megabytes * silence.size()));
}
BENCHMARK(BM_StretchSilence)->Arg(4)->Arg(32)->Unit(benchmark::kMillisecond);

// 250 ms at 11111 Hz: D = 2778, 7 blocks per chunk. Each chunk is copied in from the speech
// before it is mixed (the copy is timed too).
void BM_MixChunks(benchmark::State& state) {
  constexpr int kDelay = 2778;
  constexpr std::size_t kChunk = 7 * kDelay;
  const std::vector<std::uint8_t>& speech = Speech();
  delay::DelayLine line = delay::MakeDelayLine(kDelay, 0.5f);
  std::vector<std::uint8_t> chunk(kChunk);
  std::int64_t budget = INT64_MAX;
  std::size_t at = 0;
  for (auto _ : state) {
    if (at + kChunk > speech.size()) at = 0;
    std::copy(speech.begin() + at, speech.begin() + at + kChunk, chunk.begin());
    at += kChunk;
    auto result = delay::MixChunk(line, chunk, [&budget] { return --budget == 0; });
    benchmark::DoNotOptimize(result);
    benchmark::DoNotOptimize(chunk.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kChunk));
}
BENCHMARK(BM_MixChunks);

// The mixing of one path alone: a chunk of speech mixed with the chunk before it, without
// stop checks or block copies. The arguments number the path in MixPaths() and give the
// mixture in hundredths (the entry), or -1 for 2^15, which lies beyond the formula's bounds.
void BM_MixPath(benchmark::State& state) {
  const delay::MixPathEntry& path = delay::MixPaths()[std::size_t(state.range(0))];
  const float mixture = state.range(1) < 0 ? 0x1p15f : float(state.range(1) / 100.0);
  state.SetLabel(std::string(path.name) + " m " + std::to_string(mixture));
  if (!path.runsHere()) {
    state.SkipWithError("this processor does not run the path");
    return;
  }
  constexpr std::size_t kChunk = 7 * 2778;
  const std::vector<std::uint8_t>& speech = Speech();
  const delay::FullChunkRule made = delay::MakeFullChunkRule(mixture);
  const delay::MixRule rule{made.table.data(), made.formula};
  std::vector<std::uint8_t> chunk(kChunk);
  std::size_t at = kChunk;
  for (auto _ : state) {
    if (at + kChunk > speech.size()) at = kChunk;
    std::copy(speech.begin() + at, speech.begin() + at + kChunk, chunk.begin());
    path.mix(rule, speech.data() + at - kChunk, chunk.data(), kChunk);
    at += kChunk;
    benchmark::DoNotOptimize(chunk.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kChunk));
}
BENCHMARK(BM_MixPath)
    ->ArgsProduct({benchmark::CreateDenseRange(0, std::int64_t(delay::MixPaths().size()) - 1, 1),
                   {50, 30, 37, 9999, 1, 210, -1}});

// What a run pays once, before its first chunk: the 64 K-entry full-chunk table, and for a
// mixture that is not exact (the argument, in hundredths) the searches for integer sums.
void BM_MakeDelayLine(benchmark::State& state) {
  const float mixture = float(state.range(0) / 100.0);
  for (auto _ : state) benchmark::DoNotOptimize(delay::MakeDelayLine(2778, mixture));
}
BENCHMARK(BM_MakeDelayLine)->Arg(50)->Arg(30)->Arg(37)->Arg(1);

}  // namespace
