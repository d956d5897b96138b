// Every pair (sample, partner) for a table of mixtures, whole runs on random data and on a
// recorded buffer (samples/SPEECH.VOC), each on every path this processor runs, against a
// slow reference written straight from the formulas, per sample in double: the first delay
// comes out unchanged, the full chunks and the start of the final part are mixed with the
// source sample one delay earlier, and how the data is split into chunks leaves no trace.
// The table's rows, made on each way, against the same reference. Every pair for every
// mixture the entry field makes, on every path, against the table.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <random>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "delay/delay_line.h"
#include "delay/mix_table.h"
#include "delay/tests/paths_running_here.h"
#include "frame/instruction_sets.h"
#include "samples/sound_data.h"

namespace delay {
namespace {

using Bytes = std::vector<std::uint8_t>;

std::uint8_t ReferenceClamp(double value) {
  double rounded = std::nearbyint(value);  // the default rounding mode: half to even
  if (rounded > 255) return 250;
  if (rounded < 1) return 2;
  return static_cast<std::uint8_t>(rounded);
}

// Sample x mixed with partner p by the full-chunk formula or by the final-part formula.
std::uint8_t ReferenceMix(std::uint8_t x, std::uint8_t p, float m, bool fullChunk) {
  double weighted = x + p * static_cast<double>(m);
  return ReferenceClamp(fullChunk ? weighted * static_cast<double>(0.6f) : weighted / 2.0);
}

// The output of a whole run: K full chunks of `chunkLength` bytes, then the final part.
Bytes ReferenceRun(const Bytes& x, std::size_t d, std::size_t chunkLength, float m) {
  const std::size_t fullEnd = x.size() / chunkLength * chunkLength;
  const std::size_t finalEnd = std::min(x.size(), fullEnd + d);
  Bytes y = x;
  for (std::size_t i = d; i < finalEnd; ++i) y[i] = ReferenceMix(x[i], x[i - d], m, i < fullEnd);
  return y;
}

DelayLine LineOnPath(std::size_t d, float m, MixPath path) {
  DelayLine line = MakeDelayLine(static_cast<int>(d), m);
  line.path = path;
  return line;
}

// Runs the engine over `data` in chunks of `blocksPerChunk` delays, then the final part.
Bytes EngineRun(Bytes data, std::size_t d, std::size_t blocksPerChunk, float m, MixPath path) {
  DelayLine line = LineOnPath(d, m, path);
  const std::size_t chunkLength = d * blocksPerChunk;
  std::span<std::uint8_t> rest(data);
  while (rest.size() >= chunkLength) {
    EXPECT_EQ(MixChunk(line, rest.first(chunkLength), [] { return false; }), MixResult::kFinished);
    rest = rest.subspan(chunkLength);
  }
  MixFinalPart(line, rest);
  return data;
}

Bytes RandomBytes(std::mt19937& random, std::size_t length) {
  std::uniform_int_distribution<int> byte(0, 255);
  Bytes bytes(length);
  for (auto& b : bytes) b = static_cast<std::uint8_t>(byte(random));
  return bytes;
}

// Mixture factors as the entry makes them (entry / 100) and arbitrary single-precision ones.
float RandomMixture(std::mt19937& random, int round) {
  if (round % 2 == 0) {
    return static_cast<float>(std::uniform_int_distribution<int>(0, 9999)(random) / 100.0);
  }
  return std::uniform_real_distribution<float>(0.0f, 4.0f)(random);
}

// The pairs (x, p) in pair order: x = i / 256 and p = i % 256 at place i.
Bytes PairCurrents() {
  Bytes currents(256 * 256);
  for (std::size_t i = 0; i < currents.size(); ++i) currents[i] = std::uint8_t(i / 256);
  return currents;
}

Bytes PairPartners() {
  Bytes partners(256 * 256);
  for (std::size_t i = 0; i < partners.size(); ++i) partners[i] = std::uint8_t(i % 256);
  return partners;
}

Bytes ReferencePairs(float m, bool fullChunk) {
  Bytes mixed(256 * 256);
  for (std::size_t i = 0; i < mixed.size(); ++i) {
    mixed[i] = ReferenceMix(std::uint8_t(i / 256), std::uint8_t(i % 256), m, fullChunk);
  }
  return mixed;
}

// The formula a mixture takes (`made`) and the other ways it may take: the checked and the
// split sums hold for every mixture within the bounds, whichever the line chooses, and the
// integer sums of each width where the search found them.
std::vector<FullChunkFormula> FormulaWays(const FullChunkFormula& made) {
  std::vector<FullChunkFormula> ways{made};
  if (made.work == FormulaWork::kExactSums || made.work == FormulaWork::kTableOnly) return ways;
  const std::pair<FormulaWork, bool> others[] = {
      {FormulaWork::kNarrowSums, made.narrowSums.has_value()},
      {FormulaWork::kIntegerSums, made.integerSums.has_value()},
      {FormulaWork::kCheckedSums, true},
      {FormulaWork::kSplitSums, true}};
  for (auto [other, holds] : others) {
    if (!holds || other == made.work) continue;
    FullChunkFormula way = made;
    way.work = other;
    ways.push_back(way);
  }
  return ways;
}

// The first pair whose mixed value differs from the reference, as text; empty when none.
std::string FirstWrongPair(const Bytes& mixed, const Bytes& expected) {
  auto [got, want] = std::mismatch(mixed.begin(), mixed.end(), expected.begin());
  if (got == mixed.end()) return "";
  std::size_t i = std::size_t(got - mixed.begin());
  return "x " + std::to_string(i / 256) + " p " + std::to_string(i % 256) + ": " +
         std::to_string(*got) + " instead of " + std::to_string(*want);
}

// Entries 0, 2, 30, 50, 70, 75, 100, 200, 250 and 9999; then mixtures next to ones that
// make sums land on ties: of the final part's halves (m = 1, 0.5), and of sums whose 0.6
// multiple lies a hair above a half (x + p m = 7.5, 12.5, ... for m = 0.5, 1/6, 5/6, 0.75,
// 2.5); the vector paths' bounds: the largest pair weights worked out exactly (M = 32767,
// a = 14) and the first beyond them (a = 15), the smallest and largest mixtures worked out
// at all (2^-20, 2^14) and the next ones outside, taken from the table alone.
const float kMixtures[] = {0.0f,
                           0.02f,
                           0.3f,
                           0.5f,
                           0.7f,
                           0.75f,
                           1.0f,
                           2.0f,
                           2.5f,
                           99.99f,
                           std::nextafter(0.5f, 0.0f),
                           std::nextafter(0.5f, 1.0f),
                           std::nextafter(1.0f, 0.0f),
                           std::nextafter(1.0f, 2.0f),
                           std::nextafter(0.75f, 0.0f),
                           std::nextafter(0.75f, 1.0f),
                           std::nextafter(2.5f, 0.0f),
                           std::nextafter(2.5f, 3.0f),
                           float(1.0 / 6),
                           float(5.0 / 6),
                           float(1.0 / 3),
                           32767 * 0x1p-14f,
                           1 + 0x1p-15f,
                           0x1p-20f,
                           0x1p14f,
                           std::nextafter(0x1p-20f, 0.0f),
                           std::nextafter(0x1p14f, 1e5f)};

// A line with a delay of 65536 keeps the first chunk, the partners, unmixed; the next
// chunk, or the final part, mixes every pair once, by each way the mixture may take.
TEST(DelayLineProperties, EveryPairMatchesTheFormulasOnEveryPath) {
  const Bytes partners = PairPartners(), currents = PairCurrents();
  for (float m : kMixtures) {
    const Bytes fullChunk = ReferencePairs(m, true), finalPart = ReferencePairs(m, false);
    const std::vector<FullChunkFormula> ways = FormulaWays(MakeFullChunkRule(m).formula);
    for (const MixPathEntry& path : PathsRunningHere()) {
      for (const FullChunkFormula& way : ways) {
        DelayLine line = LineOnPath(partners.size(), m, path.path);
        line.fullChunkFormula = way;
        Bytes first = partners;
        ASSERT_EQ(MixChunk(line, first, [] { return false; }), MixResult::kFinished);
        DelayLine finalLine = line;
        Bytes chunk = currents, part = currents;
        MixChunk(line, chunk, [] { return false; });
        MixFinalPart(finalLine, part);
        const std::string where = std::string(path.name) + " way " + std::to_string(int(way.work)) +
                                  ", m " + std::to_string(m);
        EXPECT_EQ(FirstWrongPair(chunk, fullChunk), "") << where << " full chunk";
        EXPECT_EQ(FirstWrongPair(part, finalPart), "") << where << " final part";
      }
    }
  }
}

// The rounded mix that a row of the table shows the integer sums' search: the reference's
// value within 1..255, 0 for any below and 256 for any above.
std::int16_t ReferenceRowMix(std::uint8_t x, std::uint8_t p, float m) {
  const double rounded = std::nearbyint((x + p * static_cast<double>(m)) * double(0.6f));
  return rounded > 255 ? 256 : rounded < 1 ? 0 : static_cast<std::int16_t>(rounded);
}

// Each way of making the table's rows gives every pair's entry and rounded mix as the
// reference does, for the mixtures above, negative ones and one far beyond the bounds.
TEST(DelayLineProperties, EveryRowOfTheTableMatchesTheFormulaOnEveryWay) {
  std::vector<std::pair<const char*, decltype(&mix_row_paths::Portable)>> ways = {
      {"portable", mix_row_paths::Portable}};
  if (frame::RunsAvx512Vl()) ways.emplace_back("avx512", mix_row_paths::Avx512);
  std::vector<float> mixtures(std::begin(kMixtures), std::end(kMixtures));
  mixtures.insert(mixtures.end(), {-0.37f, -1.0f, 1e6f});
  mix_row_paths::RowOfMixes row;
  std::array<std::uint8_t, 256> entries;
  for (float m : mixtures) {
    for (auto [name, makeRow] : ways) {
      for (int x = 0; x < 256; ++x) {
        makeRow(x, m, row, entries.data());
        for (int p = 0; p < 256; ++p) {
          const auto sample = std::uint8_t(x), partner = std::uint8_t(p);
          ASSERT_EQ(entries[std::size_t(p)], ReferenceMix(sample, partner, m, true))
              << name << " m " << m << " x " << x << " p " << p;
          ASSERT_EQ(row[std::size_t(p)], ReferenceRowMix(sample, partner, m))
              << name << " m " << m << " x " << x << " p " << p;
        }
      }
    }
  }
}

// Every mixture the entry field makes (entry / 100), every pair, on every path and by each
// way the mixture may take: what each path mixes by the full-chunk formula against the
// formula's table.
TEST(DelayLineProperties, EveryEntryMixesEveryPairAsTheTableOnEveryPath) {
  const Bytes partners = PairPartners(), currents = PairCurrents();
  for (int entry = 0; entry <= 9999; ++entry) {
    const float m = static_cast<float>(entry / 100.0);
    const FullChunkRule made = MakeFullChunkRule(m);
    const Bytes expected(made.table.begin(), made.table.begin() + kMixTableEntries);
    for (const FullChunkFormula& way : FormulaWays(made.formula)) {
      const MixRule rule{made.table.data(), way};
      for (const MixPathEntry& path : PathsRunningHere()) {
        Bytes mixed = currents;
        path.mix(rule, partners.data(), mixed.data(), mixed.size());
        ASSERT_EQ(FirstWrongPair(mixed, expected), "")
            << path.name << " way " << int(way.work) << ", entry " << entry;
      }
    }
  }
}

TEST(DelayLineProperties, RandomRunsMatchTheReferenceForManyMixtures) {
  std::mt19937 random(7031);
  for (int round = 0; round < 300; ++round) {
    std::size_t d = std::uniform_int_distribution<std::size_t>(1, 300)(random);
    std::size_t blocks = std::uniform_int_distribution<std::size_t>(1, 5)(random);
    std::size_t chunks = std::uniform_int_distribution<std::size_t>(1, 3)(random);
    std::size_t finalLength = std::uniform_int_distribution<std::size_t>(0, d * blocks - 1)(random);
    float m = RandomMixture(random, round);
    Bytes source = RandomBytes(random, chunks * d * blocks + finalLength);
    const Bytes expected = ReferenceRun(source, d, d * blocks, m);
    for (const MixPathEntry& path : PathsRunningHere()) {
      Bytes mixed = EngineRun(source, d, blocks, m, path.path);
      ASSERT_EQ(mixed, expected) << path.name << " D " << d << " B " << blocks << " m " << m;
      ASSERT_TRUE(std::equal(source.begin(), source.begin() + d, mixed.begin()));
    }
  }
}

TEST(DelayLineProperties, ChunkBoundariesLeaveNoTrace) {
  std::mt19937 random(99);
  const std::size_t d = 37;
  const Bytes source = RandomBytes(random, 12 * d);
  for (const MixPathEntry& path : PathsRunningHere()) {
    const Bytes oneChunk = EngineRun(source, d, 12, 0.75f, path.path);
    for (std::size_t blocks : {1u, 2u, 3u, 4u, 6u}) {
      EXPECT_EQ(EngineRun(source, d, blocks, 0.75f, path.path), oneChunk)
          << path.name << ", " << blocks << " blocks per chunk";
    }
  }
}

// 250 ms at 11111 samples per second: D = 2778, B = 7, chunks of 19446 bytes.
TEST(DelayLineProperties, RecordedSpeechMatchesTheReference) {
  const Bytes speech = samples::ReadSoundData(VOC_SAMPLES_DIR "/SPEECH.VOC");
  ASSERT_GT(speech.size(), 2u * 19446u);
  for (float m : {0.0f, 0.3f, 0.5f, 1.0f, 2.0f}) {
    const Bytes expected = ReferenceRun(speech, 2778, 19446, m);
    for (const MixPathEntry& path : PathsRunningHere()) {
      Bytes mixed = EngineRun(speech, 2778, 7, m, path.path);
      EXPECT_EQ(mixed, expected) << path.name << " " << m;
      EXPECT_TRUE(std::equal(speech.begin(), speech.begin() + 2778, mixed.begin())) << path.name;
    }
  }
}

}  // namespace
}  // namespace delay
