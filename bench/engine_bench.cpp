// Throughput of the two engines on the recorded speech of samples/SPEECH.VOC (11111 Hz):
// the time stretch cuts and stretches 10240-byte buffers the way a run does, the delay line
// mixes full chunks of 250 ms delays with a stop check after every sample. Bytes per second
// count source bytes.
#include <cstdint>
#include <span>
#include <vector>

#include <benchmark/benchmark.h>

#include "delay/delay_line.h"
#include "samples/sound_data.h"
#include "slowdown/time_stretch.h"

namespace {

constexpr std::size_t kStretchBuffer = 10240;

const std::vector<std::uint8_t>& Speech() {
  static const std::vector<std::uint8_t> speech = samples::ReadSoundData(VOC_SAMPLES_DIR "/SPEECH.VOC");
  return speech;
}

// Cuts one buffer into segments from its first byte to its last, stretching each one: the
// probe is pulled back onto the last byte near the end, and a run-off takes the rest.
std::size_t StretchBuffer(std::span<const std::uint8_t> buffer, std::size_t nominal, std::vector<std::uint8_t>& out) {
  std::size_t written = 0;
  std::size_t start = 1;
  while (start <= buffer.size()) {
    std::size_t probe = std::min(nominal, buffer.size() - start);
    slowdown::Cut cut = slowdown::CutSegment(buffer, start, probe);
    std::size_t next = cut.runOff ? buffer.size() + 1 : cut.nextStart;
    slowdown::StretchSegment(buffer.subspan(start - 1, next - start), out);
    written += out.size();
    start = next;
  }
  return written;
}

void BM_StretchSpeech(benchmark::State& state) {
  const std::span<const std::uint8_t> speech(Speech());
  const std::size_t nominal = static_cast<std::size_t>(slowdown::NominalLength(11111));
  std::vector<std::uint8_t> out;
  for (auto _ : state) {
    for (std::size_t at = 0; at < speech.size(); at += kStretchBuffer) {
      std::size_t length = std::min(kStretchBuffer, speech.size() - at);
      benchmark::DoNotOptimize(StretchBuffer(speech.subspan(at, length), nominal, out));
    }
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * speech.size()));
}
BENCHMARK(BM_StretchSpeech);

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

// What a run pays once, before its first chunk: both 64 K-entry formula tables.
void BM_MakeDelayLine(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(delay::MakeDelayLine(2778, 0.5f));
}
BENCHMARK(BM_MakeDelayLine);

}  // namespace
