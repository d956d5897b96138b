// The 98-sample linear cross-fade that joins the two copies of a stretched segment: the
// segment's last 98 samples fade out while its first 98 fade in, and each mixed pair is
// limited to 1..255.
#pragma once

#include <cstdint>

namespace slowdown {

constexpr int kRampLength = 98;

// Writes the kRampLength mixed samples of `fadingOut` (the segment's last kRampLength samples)
// and `fadingIn` (its first kRampLength samples) to `mixed`.
void CrossFade(const std::uint8_t* fadingOut, const std::uint8_t* fadingIn, std::uint8_t* mixed);

// The ways CrossFade can go, for the tests: each gives the same bytes. CrossFade takes AVX2
// where the processor runs it (frame::RunsAvx2).
namespace cross_fade_paths {
void Portable(const std::uint8_t* fadingOut, const std::uint8_t* fadingIn, std::uint8_t* mixed);
void Avx2(const std::uint8_t* fadingOut, const std::uint8_t* fadingIn, std::uint8_t* mixed);
}  // namespace cross_fade_paths

}  // namespace slowdown
