// Whole runs of either tool on the memory backend: the input chooses the tool, a key script
// with its timing and the source file's bytes. Whatever they are, the run must end with a
// documented status, leave the source as it was, give the screen back, close every file it
// opened, and either keep a well-formed target whose sound data has a length the rules allow
// or leave no target.
#include <cstdint>
#include <string>

#include "delay/reprise.h"
#include "fuzz/fuzz_support.h"
#include "slowdown/dawdle.h"
#include "tests/support/open_descriptors.h"

namespace {

constexpr std::size_t kMaxSourceBytes = 1 << 17;
constexpr std::size_t kMaxKeys = 48;

struct Target {
  fuzz::Bytes bytes;
  std::int64_t soundBytes() const { return std::int64_t(bytes.size()) - 33; }
};

// A kept target: the source's header up to the block length, the length that covers the
// rest of the file, and the terminator byte at its end.
void CheckWellFormed(const Target& target, const fuzz::Bytes& source) {
  const fuzz::Bytes& t = target.bytes;
  fuzz::Require(t.size() >= 33, "a kept target holds the header and the terminator");
  fuzz::Require(std::equal(t.begin(), t.begin() + 27, source.begin()),
                "the target starts with the source's header");
  std::int64_t blockLength = t[27] | t[28] << 8 | t[29] << 16;
  fuzz::Require(blockLength == std::int64_t(t.size()) - 31, "the block length covers the file");
  fuzz::Require(t[30] == source[30] && t[31] == source[31], "time constant and pack byte copied");
  fuzz::Require(t.back() == 0, "the target ends with the terminator");
}

// REPRISE keeps as many samples as the source holds (fewer only when ESC stopped it);
// DAWDLE writes every segment twice, at most, so at most twice as many.
void CheckSoundLength(bool dawdle, bool escapeTyped, const Target& target, std::int64_t sound) {
  std::int64_t written = target.soundBytes();
  std::int64_t most = dawdle ? 2 * sound : sound;
  fuzz::Require(written <= most, "no more sound than the rules allow");
  if (escapeTyped) return;
  if (dawdle) {
    fuzz::Require(written >= sound, "a finished slow-down writes every sample at least once");
  } else {
    fuzz::Require(written == sound, "a finished echo writes exactly the source's samples");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider in(data, size);
  fuzz::EnterEmptyScratchDirectory();
  machine::MemoryMachine m;
  const bool dawdle = in.ConsumeBool();
  if (!dawdle && in.ConsumeBool()) {
    // Names accepted, then a delay and a mixture: the run itself, most of the time.
    m.input.addKeys({machine::key::kEnter, machine::key::kEnter, machine::CharKey('2'),
                     machine::key::kEnter, machine::CharKey('5'), machine::key::kEnter});
  }
  const std::vector<machine::KeyCode> keys = fuzz::ConsumeKeyScript(in, m.input, kMaxKeys);
  const fuzz::Bytes source = in.ConsumeBytes<std::uint8_t>(kMaxSourceBytes);
  fuzz::WriteFile("SRC.VOC", source);
  m.fillScreenWithPattern();
  const std::string screenBefore = m.screenText();
  const std::size_t descriptorsBefore = tool_test::OpenDescriptorCount();

  app::ToolResult result = dawdle ? slowdown::RunDawdle(m.machine, {"SRC.VOC", "OUT.VOC"})
                                  : delay::RunReprise(m.machine, {"SRC.VOC", "OUT.VOC"});

  const std::string said = "status " + std::to_string(result.exitStatus) + ": " + result.reason;
  fuzz::Require(result.exitStatus >= 0 && result.exitStatus <= 5, "a documented exit status", said);
  fuzz::Require(fuzz::ReadFile("SRC.VOC") == source, "the source is never changed", said);
  fuzz::Require(m.screenText() == screenBefore, "the screen is given back", said);
  fuzz::Require(!m.speaker.isOn(), "the speaker is off at the end", said);
  fuzz::Require(tool_test::OpenDescriptorCount() == descriptorsBefore,
                "every file the run opened is closed at its end", said);
  // Keys typed into REPRISE's form may have named another target than OUT.VOC.
  const std::vector<std::string> others = fuzz::FilesBeside("SRC.VOC");
  fuzz::Require(others.size() == (result.exitStatus == 0 ? 1u : 0u),
                "a target stays exactly when the run kept it", said);
  if (others.empty()) return 0;
  Target target{fuzz::ReadFile(others.front())};
  CheckWellFormed(target, source);
  bool escapeTyped = false;
  for (machine::KeyCode key : keys) {
    escapeTyped |= machine::KeyResult(key) == machine::key_result::kEscape;
  }
  CheckSoundLength(dawdle, escapeTyped, target, fuzz::SoundLength(source));
  return 0;
}
