// The stop check's calls while a block of the delay line is mixed, one for each sample. A
// check may tell how many of its next calls will certainly report false (`quietCalls()`)
// and take that many as made (`skipCalls(n)`); those are skipped. The others are made in
// written-out groups, so that a check the compiler sees through costs one compare a call,
// and the samples they cover are mixed after each group. The calls are inlined into the
// mixing loop, so that they and the lookups overlap.
#pragma once

#include <algorithm>
#include <cstddef>
#include <utility>

namespace delay::internal {

constexpr std::size_t kCallGroup = 32;

template <class StopCheck>
concept TellsQuietCalls = requires(const StopCheck& stopRequested) {
  stopRequested.quietCalls();
};

// How many of its next calls a check says are quiet; a plain callable has none.
template <class StopCheck>
std::size_t QuietCalls(const StopCheck& stopRequested) {
  if constexpr (TellsQuietCalls<StopCheck>) {
    return stopRequested.quietCalls();
  } else {
    return 0;
  }
}

template <class StopCheck>
void SkipCalls(StopCheck& stopRequested, std::size_t calls) {
  if constexpr (requires { stopRequested.skipCalls(calls); }) stopRequested.skipCalls(calls);
}

// One call for each index, in order, up to the first that reports a stop; gives the
// number of calls that reported none. A stop is rare, so the calls run straight through.
template <class StopCheck, std::size_t... call>
[[gnu::always_inline]] inline std::size_t CallGroup(StopCheck& stopRequested,
                                                    std::index_sequence<call...>) {
  std::size_t answered = sizeof...(call);
  (void)((__builtin_expect(bool(stopRequested()), false) ? (answered = call, true) : false) || ...);
  return answered;
}

template <class StopCheck>
std::size_t FewCalls(StopCheck& stopRequested, std::size_t calls) {
  for (std::size_t call = 0; call < calls; ++call) {
    if (stopRequested()) return call;
  }
  return calls;
}

// The samples that the calls made so far cover, and whether the last of them reported a stop.
struct CoveredSamples {
  std::size_t count;
  bool stopped;
};

// Takes the calls for the next of `samples` samples (at least one): the quiet ones as made,
// then up to one group made in order until one reports a stop. The samples covered end
// with the one whose call reported the stop.
template <class StopCheck>
[[gnu::always_inline]] inline CoveredSamples NextCalls(StopCheck& stopRequested,
                                                       std::size_t samples) {
  const std::size_t quiet = std::min(QuietCalls(stopRequested), samples);
  SkipCalls(stopRequested, quiet);
  const std::size_t group = std::min(kCallGroup, samples - quiet);
  const std::size_t answered =
      group == kCallGroup ? CallGroup(stopRequested, std::make_index_sequence<kCallGroup>{})
                          : FewCalls(stopRequested, group);
  const bool stopped = answered < group;
  return {quiet + answered + (stopped ? 1 : 0), stopped};
}

}  // namespace delay::internal
