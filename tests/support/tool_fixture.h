// Test support for whole runs of the tools: a temporary working directory, recordings
// written byte by byte, and files read back.
#pragma once

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "machine/memory/memory_machine.h"
#include "screen/tool_layout.h"
#include "tests/support/temp_directory.h"

namespace tool_test {

using Bytes = std::vector<std::uint8_t>;

// A plain Creative Voice header: signature, data offset 26, version 0x010A, check code,
// one sound block (type 1) whose length field says `blockLength`, the time constant and
// the pack byte.
inline Bytes VocHeaderBytes(std::uint8_t timeConstant, std::uint8_t pack = 0,
                            std::uint32_t blockLength = 0) {
  std::string signature = "Creative Voice File\x1A";
  Bytes header(signature.begin(), signature.end());
  for (std::uint8_t b : {0x1A, 0x00, 0x0A, 0x01, 0x29, 0x11, 0x01}) header.push_back(b);
  header.push_back(std::uint8_t(blockLength));
  header.push_back(std::uint8_t(blockLength >> 8));
  header.push_back(std::uint8_t(blockLength >> 16));
  header.push_back(timeConstant);
  header.push_back(pack);
  return header;
}

inline Bytes Concat(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

inline void WriteFile(const std::string& name, const Bytes& bytes) {
  std::ofstream out(name, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

inline Bytes ReadFile(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

// A recording of `count` samples: a wave that rises through 128 now and then, as
// speech does, with a final terminator byte 0 when `terminated`.
inline Bytes Wave(std::size_t count, unsigned seed = 7) {
  Bytes samples(count);
  std::uint32_t state = seed;
  for (std::size_t i = 0; i < count; ++i) {
    state = state * 1103515245u + 12345u;
    int swing = int((i * 37) % 300) - 150;
    int noise = int((state >> 16) % 41) - 20;
    samples[i] = std::uint8_t(std::clamp(128 + swing / 2 + noise, 0, 255));
  }
  return samples;
}

// The closing tune every ending plays, as the recording speaker notes it.
inline const std::vector<machine::Note> kClosingTune = {{5950, 1}, {2975, 1}, {1487, 1},
                                                        {743, 1},  {371, 1},  {185, 1}};

// Calls `look` once, at the closing tune's first note (the first tick at which the speaker
// sounds), while the windows still show what the run showed last.
inline void LookAtClosingTune(machine::MemoryMachine& m, std::function<void()> look) {
  m.clock.onTick = [&m, look = std::move(look), looked = false]() mutable {
    if (looked || !m.speaker.isOn()) return;
    looked = true;
    look();
  };
}

// A row of the main window's interior, as plain characters.
inline std::string InteriorRow(const machine::MemoryMachine& m, const screen::ToolLayout& layout,
                               int row) {
  const screen::Place origin = screen::InteriorOrigin(layout);
  const int width = screen::InteriorWidth(layout);
  std::string text;
  for (int column = 0; column < width; ++column) {
    text += char(m.video.at(origin.column + column, origin.row + row).character);
  }
  return text;
}

// While it lives, files cannot grow beyond `bytes`: writes past that fail as on a full
// disk (the signal such a write raises is ignored).
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &saved_);
    rlimit limited = saved_;
    limited.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limited);
    previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &saved_);
    std::signal(SIGXFSZ, previousHandler_);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  rlimit saved_{};
  void (*previousHandler_)(int) = nullptr;
};

// The names on disk of a directory, sorted.
inline std::vector<std::string> Listing(const std::filesystem::path& directory) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(directory)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

// The 24-bit block length at offset 27.
inline std::uint32_t BlockLength(const Bytes& file) {
  return file[27] | file[28] << 8 | file[29] << 16;
}

}  // namespace tool_test
