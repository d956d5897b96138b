// How fast the byte-file layer moves a run's data: stretched segments of a few hundred bytes
// written one FileWrite each (the handle's buffer turns them into large writes), and source
// chunks of 16 KiB read back. Run from a Release or RelWithDebInfo build.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "frame/file_layer.h"

namespace {

constexpr std::size_t kRunBytes = 16 << 20;

std::string ScratchFile() {
  std::string name = "/tmp/frame-bench-XXXXXX";
  close(mkstemp(name.data()));
  return name;
}

void BM_WriteSegments(benchmark::State& state) {
  std::string name = ScratchFile();
  frame::ByteBuffer segment(std::size_t(state.range(0)), 128);
  for (auto _ : state) {
    frame::FileCreate(name);
    frame::FileHandle target = frame::FileOpen(name);
    for (std::size_t written = 0; written < kRunBytes; written += segment.size()) {
      frame::FileWrite(target, segment);
    }
    benchmark::DoNotOptimize(frame::FileFlush(target));
    frame::FileClose(target);
  }
  state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(kRunBytes));
  unlink(name.c_str());
}
BENCHMARK(BM_WriteSegments)->Arg(100)->Arg(600)->Unit(benchmark::kMillisecond);

void BM_ReadChunks(benchmark::State& state) {
  std::string name = ScratchFile();
  frame::FileHandle file = frame::FileOpen(name);
  frame::FileWrite(file, frame::ByteBuffer(kRunBytes, 128));
  frame::FileClose(file);
  frame::ByteBuffer chunk(16 << 10);
  for (auto _ : state) {
    frame::FileHandle source = frame::FileOpenForReading(name);
    while (frame::FileRead(source, chunk) == std::int32_t(chunk.size())) {
    }
    frame::FileClose(source);
  }
  state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(kRunBytes));
  unlink(name.c_str());
}
BENCHMARK(BM_ReadChunks)->Unit(benchmark::kMillisecond);

}  // namespace
